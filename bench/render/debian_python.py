"""numpy and pikepdf come from Debian's packages (python3-numpy, python3-pikepdf): a script that
needs them runs itself again under Debian's interpreter when the one it was started with (a
pyenv on PATH, say) lacks them."""
import os
import sys

DEBIAN = "/usr/bin/python3"


def ensure():
    try:
        import numpy  # noqa: F401
        import pikepdf  # noqa: F401
    except ImportError:
        if os.path.exists(DEBIAN) and os.path.realpath(sys.executable) != os.path.realpath(DEBIAN):
            os.execv(DEBIAN, [DEBIAN] + sys.argv)
        raise
