"""Writes small PDFs from object bodies: numbers the objects, fills in stream lengths, the
cross-reference table and startxref, so fixtures stay readable and always well-formed. The one
PDF writer of the test fixtures: the generated documents here and the reader control's
documents (tests/reader/fixtures/make_fixtures.py) both use it."""
import zlib


class Pdf:
    def __init__(self, version="1.7"):
        self.version = version
        self.objects = []  # bytes of each object body, object number = index + 1

    def add(self, body):
        """Adds an object body (str or bytes) and returns its object number."""
        self.objects.append(body.encode("latin-1") if isinstance(body, str) else body)
        return len(self.objects)

    def reserve(self):
        self.objects.append(None)
        return len(self.objects)

    def set(self, num, body):
        self.objects[num - 1] = body.encode("latin-1") if isinstance(body, str) else body

    def stream(self, content, extra="", entries=None, compress=False):
        """Adds a stream object and returns its number. Its dictionary holds `entries` (if given)
        before /Length and `extra` after it; compress applies FlateDecode."""
        data = content.encode("latin-1") if isinstance(content, str) else content
        if compress:
            data = zlib.compress(data)
            entries = (entries or "") + " /Filter /FlateDecode"
        before = "" if entries is None else entries + " "
        head = ("<< %s/Length %d %s>>\nstream\n" % (before, len(data), extra)).encode("latin-1")
        return self.add(head + data + b"\nendstream")

    def bytes(self, root=None, trailer=None):
        """The file, objects numbered in order. The trailer dictionary is /Size and /Root unless
        `trailer` gives it whole (bytes), for documents that need more in it."""
        out = bytearray(b"%%PDF-%s\n%%\xe2\xe3\xcf\xd3\n" % self.version.encode("ascii"))
        offsets = []
        for i, body in enumerate(self.objects, 1):
            if body is None:
                raise ValueError("object %d reserved but never set" % i)
            offsets.append(len(out))
            out += b"%d 0 obj\n" % i + body + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(self.objects) + 1)
        for off in offsets:
            out += b"%010d 00000 n \n" % off
        if trailer is None:
            trailer = b"<< /Size %d /Root %d 0 R >>" % (len(self.objects) + 1, root)
        out += b"trailer\n" + trailer + b"\nstartxref\n%d\n%%%%EOF\n" % xref
        return bytes(out)

    def write(self, path, root):
        with open(path, "wb") as f:
            f.write(self.bytes(root))


def pdf_string(text):
    """A literal string in PDF syntax, for Latin-1 text."""
    return "(" + text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ")"


def text_pages(pages, font_name="Helvetica", size=12, width=612, height=792):
    """A document with one page per list of lines, each line shown with a standard font."""
    pdf = Pdf()
    font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /%s /Encoding /WinAnsiEncoding >>" % font_name)
    pages_num = pdf.reserve()
    kids = []
    for lines in pages:
        ops = ["BT", "/F1 %d Tf" % size, "72 %d Td" % (height - 72), "%d TL" % int(size * 1.4)]
        for line in lines:
            ops.append(pdf_string(line) + " Tj T*")
        ops.append("ET")
        content = pdf.stream("\n".join(ops))
        kids.append(pdf.add(
            "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %d %d] /Resources << /Font << /F1 %d 0 R >> >> "
            "/Contents %d 0 R >>" % (pages_num, width, height, font, content)))
    pdf.set(pages_num, "<< /Type /Pages /Count %d /Kids [%s] >>" % (
        len(kids), " ".join("%d 0 R" % k for k in kids)))
    root = pdf.add("<< /Type /Catalog /Pages %d 0 R >>" % pages_num)
    return pdf.bytes(root)
