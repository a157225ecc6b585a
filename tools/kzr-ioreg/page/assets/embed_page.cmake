# Builds the page's text into the browser: run with -P, given PAGE_DIR (the folder of the page's
# files), SCRIPTS (its script files in the order they run, separated by commas), OUT (the C++
# file to write). Writes
# the style, the body's markup and the scripts joined into one script, each as a C++ string, with
# the SHA-256 digests of the style and the script, which the page's content security policy names.
set(delimiter "KZRPAGE")

# Sets `variable` to the file's text, refusing text that would end the C++ raw string early.
function(read_page_file name variable)
  file(READ "${PAGE_DIR}/${name}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the text )${delimiter}\", which ends the string it is built into")
  endif()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

read_page_file(page.css style)
read_page_file(body.html body)
set(script "")
string(REPLACE "," ";" scripts "${SCRIPTS}")
foreach(name ${scripts})
  read_page_file(${name} text)
  string(APPEND script "${text}")
endforeach()
string(SHA256 style_digest "${style}")
string(SHA256 script_digest "${script}")

file(WRITE "${OUT}.new" "// Written by tools/kzr-ioreg/page/assets/embed_page.cmake from the files of page/assets/: edit those.
#include \"page/assets.h\"

namespace kzr::ioreg {

const std::string_view kPageStyle = R\"${delimiter}(${style})${delimiter}\";
const std::string_view kPageBody = R\"${delimiter}(${body})${delimiter}\";
const std::string_view kPageScript = R\"${delimiter}(${script})${delimiter}\";
const std::string_view kPageStyleSha256 = \"${style_digest}\";
const std::string_view kPageScriptSha256 = \"${script_digest}\";

}  // namespace kzr::ioreg
")
# Only a changed text touches the file, so that an unchanged page rebuilds nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.new" "${OUT}")
file(REMOVE "${OUT}.new")
