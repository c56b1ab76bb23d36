// The reader control's interface declarations as the program's units name them: the binary
// interface itself comes from the header the control is built against (com/reader_interface.h);
// this unit adds the program's names for it and the source text of its status checks.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include "cominterface.h"
#include "reader_interface.h"

namespace Acropdflib_tlb {

using ::CLSID_AcroPDF;
using ::DIID__IAcroAXDocShimEvents;
using ::IAcroAXDocShim;
using ::IID_IAcroAXDocShim;
using ::kDispidOnError;
using ::kDispidOnMessage;
using ::kDispidSrc;

// Source text and lines the status checks of LoadFile, GetVersions and get_messageHandler
// report. Fixed by the program's documented behaviour (its report table), not by where the
// calls sit in this tree.
constexpr const char* kTlbSource = __FILE__;
constexpr int kLoadFileCheckLine = 222;
constexpr int kGetVersionsCheckLine = 229;
constexpr int kGetMessageHandlerCheckLine = 236;

typedef TComInterface<IAcroAXDocShim> TCOMIAcroAXDocShim;

}  // namespace Acropdflib_tlb
