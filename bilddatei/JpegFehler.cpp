#include "bilddatei/JpegFehler.h"

namespace {

void FehlerAusgang(j_common_ptr cinfo) {
    auto* f = reinterpret_cast<JpegFehlerstelle*>(cinfo->err);
    f->code = f->pub.msg_code;
    (*cinfo->err->format_message)(cinfo, f->meldung);
    std::longjmp(f->sprung, 1);
}

// Warnings mean damaged data (a truncated file, a bad Huffman code): refused like
// errors, so a damaged picture is never half shown. Two that concern only side
// information leave the pixels alone. Trace messages (stufe >= 0) are dropped.
void Nachricht(j_common_ptr cinfo, int stufe) {
    if (stufe >= 0) return;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC) return;
    FehlerAusgang(cinfo);
}

}  // namespace

jpeg_error_mgr* JpegFehlerEinrichten(JpegFehlerstelle& f) {
    jpeg_error_mgr* pub = jpeg_std_error(&f.pub);
    pub->error_exit = FehlerAusgang;
    pub->emit_message = Nachricht;
    f.code = 0;
    f.meldung[0] = '\0';
    return pub;
}
