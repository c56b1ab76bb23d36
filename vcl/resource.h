// Finding a resource of the executable.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

struct ResourceBytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The bytes of the named resource in the executable (any language), or null data.
ResourceBytes FindResourceBytes(const char* name, LPCSTR type);
