// The registry page as one self-contained HTML file: the page's own style and script, the body's
// markup and the registry data as JSON in a <script type="application/json"> element, which the
// script reads and shows. No text of the registry is written as markup: it reaches the page only
// inside the data, escaped so that it cannot end the element (script_data_stream.h), and the
// script shows it with DOM text nodes. A content security policy allows the page's own style
// and script alone (by their digests) and no request of any kind.
#ifndef KZR_TOOLS_KZR_IOREG_PAGE_HTML_PAGE_WRITER_H
#define KZR_TOOLS_KZR_IOREG_PAGE_HTML_PAGE_WRITER_H

#include <ostream>
#include <string>
#include <string_view>

#include "reader/registry_reader.h"

namespace kzr::ioreg {

// Writes the page for the loaded registry; `title` names what it shows (the snapshot files). A
// host exception raised on the way ends it by HostExceptionSeen.
void WriteHtmlPage(RegistryReader& reader, const std::string& title, std::ostream& out);

// The CSP source for a SHA-256 digest given in hex: "'sha256-<base64>'".
std::string Sha256Source(std::string_view hexDigest);

}  // namespace kzr::ioreg

#endif
