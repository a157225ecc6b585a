// The match command: MatchingServices of a class, each node shown as it is taken from the array;
// none is exit 3, as for every command that searches.
#include "commands/commands.h"
#include "json/node_writer.h"
#include "text/tree_sink.h"

namespace kzr::ioreg {

int RunMatch(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  host::ObjectRef services = reader.MatchingServices(options.className);
  if (!services) {
    err << "kzr-ioreg: MatchingServices gave nil\n";
    return kExitNotFound;
  }
  NodeCursor cursor(reader.host(), std::move(services));
  JsonWriter json(out);
  if (options.json) json.BeginArray();
  size_t found = 0;
  while (!cursor.Done()) {
    const host::ObjectRef node = cursor.Next();
    ++found;
    if (options.json) {
      WriteNode(reader, node, json);
    } else {
      out << (node ? TextOrNil(reader.Text(node, "Path")) : "(nil)") << "\n";
    }
  }
  if (options.json) json.EndArray();
  if (found != 0) return kExitSuccess;
  if (!options.json) err << "kzr-ioreg: no service matches " << options.className << "\n";
  return kExitNotFound;
}

}  // namespace kzr::ioreg
