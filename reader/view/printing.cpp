/*
 * Prints a range of pages by getting a printer DC from PrintDlgW and painting the pages' recorded
 * drawings onto it, between StartPage and EndPage. The requested range is clamped first, offered
 * to the dialog as 1-based numbers and read back from it afterwards. One image cache serves the
 * whole job, so a picture repeated on several pages need not be decoded again, while the fonts are
 * dropped after each page.
 */
#include "view/printing.h"

#include <commdlg.h>

#include <algorithm>

#include "document/loaded_document.h"
#include "util/global_memory.h"
#include "util/print_job.h"
#include "view/font_cache.h"
#include "view/gdi.h"
#include "view/page_painter.h"

namespace reader {
namespace {

constexpr float kPointsPerInch = 72.0f;

}  // namespace

HRESULT printDocument(HWND owner, LoadedDocument& doc, const PrintRequest& req) {
    const int count = doc.pageCount();
    if (count <= 0) return S_FALSE;
    int from = std::clamp(req.from, 0, count - 1);
    // The end is clamped against the start, so the range holds at least one page: from 3 and to 1
    // prints just index 3.
    int to = req.to < 0 ? count - 1 : std::clamp(req.to, from, count - 1);

    PRINTDLGW pd = {sizeof(pd)};
    pd.hwndOwner = owner;
    pd.Flags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOSELECTION;
    pd.nMinPage = 1;
    pd.nMaxPage = WORD(std::min(count, 0xFFFF));
    pd.nFromPage = WORD(from + 1);
    pd.nToPage = WORD(std::min(to + 1, 0xFFFF));
    pd.nCopies = 1;
    if (req.dialog) pd.Flags |= (from == 0 && to == count - 1) ? PD_ALLPAGES : PD_PAGENUMS;
    else pd.Flags |= PD_RETURNDEFAULT;
    const BOOL chosen = PrintDlgW(&pd);
    // The device mode and names PrintDlg hands back are ours to free.
    GlobalMemory mode(pd.hDevMode), names(pd.hDevNames);
    OwnedDc printer(pd.hDC);
    if (!chosen || !printer.get()) return S_FALSE;
    if (req.dialog && (pd.Flags & PD_PAGENUMS)) {
        from = std::clamp(int(pd.nFromPage) - 1, 0, count - 1);
        to = std::clamp(int(pd.nToPage) - 1, from, count - 1);
    } else if (req.dialog) {
        from = 0;
        to = count - 1;
    }

    HDC dc = printer.get();
    const float dpiX = float(GetDeviceCaps(dc, LOGPIXELSX)), dpiY = float(GetDeviceCaps(dc, LOGPIXELSY));
    const float areaW = float(GetDeviceCaps(dc, HORZRES)), areaH = float(GetDeviceCaps(dc, VERTRES));
    PrintJob job(dc, doc.path().c_str());
    if (!job.started()) return HRESULT_FROM_WIN32(GetLastError());
    FontCache fonts;
    ImageCache images;
    for (int i = from; i <= to; ++i) {
        const pdf::PageInfo& info = doc.pageInfo(i);
        // One scale serves both axes, so shapes keep their proportions. At 600 dpi it is 600 / 72
        // = 8.33 pixels per point and a 612 point wide page needs 5100 pixels; with 4800
        // printable, shrinking lowers it to 7.84.
        float scale = std::min(dpiX, dpiY) / kPointsPerInch;
        if (req.shrinkToFit) scale = std::min(scale, std::min(areaW / info.width, areaH / info.height));
        if (StartPage(dc) <= 0) { job.fail(); return E_FAIL; }
        PagePainter painter(dc, fonts, images, PagePlacement{scale, 0, 0});
        painter.paint(doc.drawing(i));
        if (EndPage(dc) <= 0) { job.fail(); return E_FAIL; }
        fonts.clear();  // font sizes differ per page scale; keep the printer's font count low
    }
    return S_OK;
}

}  // namespace reader
