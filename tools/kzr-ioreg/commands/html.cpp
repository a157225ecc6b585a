// The html command: the registry page, written to standard output or to the file that -o names.
#include <snapshot/snapshot_loader.h>

#include <filesystem>

#include "commands/commands.h"
#include "page/html_page_writer.h"
#include "page/output_file.h"

namespace kzr::ioreg {
namespace {

// What the page shows: the snapshot files by name (the bundled sample when none is named).
std::string PageTitle(const BrowserOptions& options) {
  if (options.snapshots.empty()) return "the bundled sample";
  std::string title;
  for (const std::string& snapshot : options.snapshots) {
    if (!title.empty()) title += ", ";
    title += std::filesystem::path(snapshot::ParseSnapshotArgument(snapshot).path).filename().string();
  }
  return title;
}

}  // namespace

int RunHtml(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  if (options.output.empty() || options.output == "-") {
    WriteHtmlPage(reader, PageTitle(options), out);
    if (out.flush()) return kExitSuccess;
    err << "kzr-ioreg: cannot write the page\n";
    return kExitBadInput;
  }
  OutputFile file(options.output);
  if (file.IsOpen()) WriteHtmlPage(reader, PageTitle(options), file.stream());
  if (const std::optional<std::string> error = file.Commit()) {
    err << "kzr-ioreg: " << *error << "\n";
    return kExitBadInput;
  }
  return kExitSuccess;
}

}  // namespace kzr::ioreg
