// The page's own text, built in from the files of page/assets/ (page.css, body.html and the scripts,
// joined in the order they run): the style, the body's markup and the script, each placed in the
// page as it stands, and the lowercase hex SHA-256 digests of the style and the script.
#ifndef KZR_TOOLS_KZR_IOREG_PAGE_ASSETS_H
#define KZR_TOOLS_KZR_IOREG_PAGE_ASSETS_H

#include <string_view>

namespace kzr::ioreg {

extern const std::string_view kPageStyle;
extern const std::string_view kPageBody;
extern const std::string_view kPageScript;
extern const std::string_view kPageStyleSha256;
extern const std::string_view kPageScriptSha256;

}  // namespace kzr::ioreg

#endif
