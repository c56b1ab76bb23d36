"""Feature groups of a page, read from its content streams and resources (through pikepdf,
Debian's python3-pikepdf): what the drawing comparison sorts pages by."""
import pikepdf

# Form XObjects, patterns and Type 3 glyph procedures nested deeper than this are not looked
# into: real documents nest a few levels, and a cycle or a hostile file must not hang the run.
MAX_DEPTH = 12
# Content operators read per page at most (all streams it reaches together): bounds the work on
# a page of millions of operators, whose groups are known long before.
MAX_OPERATORS = 2_000_000

# An image counts as rotated when the off-diagonal part of its matrix exceeds this fraction of
# the diagonal (about 0.6 degrees): scanners' deskew and quarter turns both count.
ROTATED = 0.01

PATH_PAINT = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*"}
TEXT_SHOW = {"Tj", "TJ", "'", '"'}
IMAGE_FILTERS = {"/DCTDecode": "image-dct", "/JPXDecode": "image-jpx", "/JBIG2Decode": "image-jbig2",
                 "/CCITTFaxDecode": "image-ccitt"}
INLINE_FILTERS = {"/DCT": "image-dct", "/CCF": "image-ccitt", **IMAGE_FILTERS}
# Groups that are the page's drawing features; a page with text and none of these is text-only.
DRAWING = {"vector", "image-dct", "image-jpx", "image-jbig2", "image-ccitt", "image-flate", "image-stencil",
           "image-smask", "image-inline", "image-rotated", "shading", "shading-mesh", "pattern-tiling", "pattern-shading",
           "soft-mask", "blend-mode", "constant-alpha", "transparency-group", "text-clip", "type3-font", "dash"}
# Every group in the order the results table lists them.
ORDER = ["text-only", "text", "vector", "image-flate", "image-dct", "image-jpx", "image-jbig2", "image-ccitt",
         "image-stencil", "image-smask", "image-inline", "image-rotated", "shading", "shading-mesh", "pattern-tiling",
         "pattern-shading", "soft-mask", "blend-mode", "constant-alpha", "transparency-group", "text-clip",
         "type3-font", "dash", "annotations", "rotated-page", "blank", "unreadable"]


def _get(d, key):
    try:
        return d.get(key) if isinstance(d, pikepdf.Dictionary) or isinstance(d, pikepdf.Stream) else None
    except (pikepdf.PdfError, ValueError, TypeError):
        return None


def _lookup(resources, category, name):
    return _get(_get(resources, category), name)


def _names(obj):
    """Filter names of a stream's /Filter (a name or an array)."""
    if isinstance(obj, pikepdf.Name):
        return [str(obj)]
    if isinstance(obj, pikepdf.Array):
        return [str(x) for x in obj if isinstance(x, pikepdf.Name)]
    return []


def _number(obj, default):
    try:
        return float(obj)
    except (TypeError, ValueError):
        return default


class _Walker:
    def __init__(self):
        self.groups = set()
        self.seen = set()     # objects already looked into (cycle guard)
        self.operators = 0

    def _once(self, obj):
        """True the first time an indirect object is met; direct objects always."""
        if not obj.is_indirect:
            return True
        key = obj.objgen
        if key in self.seen:
            return False
        self.seen.add(key)
        return True

    def image(self, im):
        if _get(im, "/ImageMask") is True:
            self.groups.add("image-stencil")
        if _get(im, "/SMask") is not None or isinstance(_get(im, "/Mask"), (pikepdf.Stream, pikepdf.Array)):
            self.groups.add("image-smask")
        filters = _names(_get(im, "/Filter"))
        kind = next((IMAGE_FILTERS[f] for f in filters if f in IMAGE_FILTERS), None)
        if kind:
            self.groups.add(kind)
        elif _get(im, "/ImageMask") is not True:
            self.groups.add("image-flate")  # Flate, LZW, run-length or raw samples

    def ext_gstate(self, gs):
        smask = _get(gs, "/SMask")
        if smask is not None and not (isinstance(smask, pikepdf.Name) and str(smask) == "/None"):
            self.groups.add("soft-mask")
        bm = _get(gs, "/BM")
        modes = _names(bm)
        if modes and modes[0] not in ("/Normal", "/Compatible"):
            self.groups.add("blend-mode")
        if _number(_get(gs, "/CA"), 1) < 1 or _number(_get(gs, "/ca"), 1) < 1:
            self.groups.add("constant-alpha")

    def shading(self, sh):
        kind = int(_number(_get(sh, "/ShadingType"), 0))
        self.groups.add("shading-mesh" if kind >= 4 else "shading")

    def pattern(self, pat, resources, depth):
        kind = int(_number(_get(pat, "/PatternType"), 0))
        if kind == 1:
            self.groups.add("pattern-tiling")
            if isinstance(pat, pikepdf.Stream) and self._once(pat):
                self.content(pat, _get(pat, "/Resources") or resources, depth + 1)
        elif kind == 2:
            self.groups.add("pattern-shading")
            gs = _get(pat, "/ExtGState")
            if gs is not None:
                self.ext_gstate(gs)

    def form(self, form, resources, depth):
        group = _get(form, "/Group")
        if _get(group, "/S") == pikepdf.Name("/Transparency"):
            self.groups.add("transparency-group")
        if self._once(form):
            self.content(form, _get(form, "/Resources") or resources, depth + 1)

    def type3(self, font, resources, depth):
        procs = _get(font, "/CharProcs")
        if not isinstance(procs, pikepdf.Dictionary) or not self._once(procs):
            return
        for key in list(procs.keys()):
            proc = procs.get(key)
            if isinstance(proc, pikepdf.Stream) and self._once(proc):
                self.content(proc, _get(font, "/Resources") or resources, depth + 1)

    def content(self, source, resources, depth):
        if depth > MAX_DEPTH:
            return
        try:
            instructions = pikepdf.parse_content_stream(source)
        except (pikepdf.PdfError, ValueError, TypeError, RuntimeError):
            self.groups.add("unreadable")
            return
        stack, mode, type3, ctm = [], 0, False, (1, 0, 0, 1)
        for inst in instructions:
            self.operators += 1
            if self.operators > MAX_OPERATORS:
                return
            if isinstance(inst, pikepdf.ContentStreamInlineImage):
                self.groups.add("image-inline")
                try:
                    inline = inst.iimage.obj
                except (pikepdf.PdfError, ValueError, AttributeError):
                    continue
                for f in _names(_get(inline, "/Filter") or _get(inline, "/F")):
                    if f in INLINE_FILTERS:
                        self.groups.add(INLINE_FILTERS[f])
                continue
            op, args = str(inst.operator), inst.operands
            if op in TEXT_SHOW:
                if mode >= 4:
                    self.groups.add("text-clip")
                if mode not in (3, 7):
                    self.groups.add("type3-font" if type3 else "text")
            elif op in PATH_PAINT:
                self.groups.add("vector")
            elif op == "q":
                stack.append((mode, type3, ctm))
            elif op == "Q" and stack:
                mode, type3, ctm = stack.pop()
            elif op == "cm" and len(args) == 6:
                a, b, c, d = (_number(x, 0) for x in args[:4])
                ctm = (a * ctm[0] + b * ctm[2], a * ctm[1] + b * ctm[3], c * ctm[0] + d * ctm[2], c * ctm[1] + d * ctm[3])
            elif op == "d" and args and isinstance(args[0], pikepdf.Array) and len(args[0]):
                self.groups.add("dash")
            elif op == "Tr" and args:
                mode = int(_number(args[0], 0))
            elif op == "Tf" and args:
                font = _lookup(resources, "/Font", args[0])
                type3 = _get(font, "/Subtype") == pikepdf.Name("/Type3")
                if type3:
                    self.type3(font, resources, depth)
            elif op == "sh" and args:
                sh = _lookup(resources, "/Shading", args[0])
                if sh is not None:
                    self.shading(sh)
            elif op in ("scn", "SCN") and args and isinstance(args[-1], pikepdf.Name):
                pat = _lookup(resources, "/Pattern", args[-1])
                if pat is not None:
                    self.pattern(pat, resources, depth)
            elif op == "gs" and args:
                gs = _lookup(resources, "/ExtGState", args[0])
                if gs is not None:
                    self.ext_gstate(gs)
            elif op == "Do" and args:
                xobj = _lookup(resources, "/XObject", args[0])
                subtype = _get(xobj, "/Subtype")
                if subtype == pikepdf.Name("/Image"):
                    self.image(xobj)
                    if abs(ctm[1]) > ROTATED * abs(ctm[0]) or abs(ctm[2]) > ROTATED * abs(ctm[3]):
                        self.groups.add("image-rotated")  # turned or skewed, not a quarter-turn-free placement
                elif subtype == pikepdf.Name("/Form"):
                    self.form(xobj, resources, depth)


def _inherited(page, key):
    """A page attribute, looked up the page tree's /Parent chain (cycle-guarded)."""
    node, steps = page, 0
    while isinstance(node, pikepdf.Dictionary) and steps <= MAX_DEPTH:
        value = _get(node, key)
        if value is not None:
            return value
        node, steps = _get(node, "/Parent"), steps + 1
    return None


def _has_appearance(annots):
    if not isinstance(annots, pikepdf.Array):
        return False
    for a in annots:
        flags = int(_number(_get(a, "/F"), 0))
        if _get(a, "/AP") is not None and not flags & 2 and _get(a, "/Subtype") != pikepdf.Name("/Popup"):
            return True
    return False


def page_groups(page):
    """The feature groups of one page (a pikepdf Page)."""
    w = _Walker()
    obj = page.obj
    w.content(page, _inherited(obj, "/Resources"), 0)
    groups = w.groups
    if int(_number(_inherited(obj, "/Rotate"), 0)) % 360:
        groups.add("rotated-page")
    if _has_appearance(_get(obj, "/Annots")):
        groups.add("annotations")
    if "text" in groups and not groups & DRAWING:
        groups.add("text-only")
    if not groups - {"rotated-page", "annotations", "unreadable"}:
        groups.add("blank")
    return groups


def document_groups(path):
    """Groups of each page of the file at path, in page order; None when it cannot be opened."""
    try:
        with pikepdf.open(path) as pdf:
            out = []
            for page in pdf.pages:
                try:
                    out.append(page_groups(page))
                except Exception:  # any damage the reader trips on marks the page, never the run
                    out.append({"unreadable"})
            return out
    except Exception:  # damaged beyond repair, or a password other than the empty one
        return None
