// The show and child commands: one node, found by its path (and, for child, through the
// node's Child member), shown as text or as a JSON node.
#include "commands/commands.h"
#include "json/node_writer.h"
#include "text/node_writer.h"
#include "walk/entry_path.h"
#include "walk/snapshot_planes.h"

namespace kzr::ioreg {
namespace {

void WriteOneNode(RegistryReader& reader, const host::ObjectRef& node, bool json, std::ostream& out) {
  if (json) {
    JsonWriter writer(out);
    WriteNode(reader, node, writer, NodeDetail::kFull);
  } else {
    WriteNodeText(reader, node, out);
  }
}

// Returns the node at the options' path, which the caller owns; nil after telling `err`, with
// the exit code in `exitCode` (an unknown plane is bad input, a path that leads nowhere nothing found).
host::ObjectRef NodeAtPath(RegistryReader& reader, const BrowserOptions& options, std::ostream& err, int& exitCode) {
  const EntryPath path = ParseEntryPath(options.path);
  exitCode = kExitBadInput;
  if (!CheckPlane(reader, path.plane, err)) return host::ObjectRef();
  std::string missing;
  host::ObjectRef node = FindEntry(reader, path, &missing);
  exitCode = kExitNotFound;
  if (!node) err << "kzr-ioreg: no entry " << missing << "\n";
  return node;
}

}  // namespace

int RunShow(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  int exitCode = kExitSuccess;
  const host::ObjectRef node = NodeAtPath(reader, options, err, exitCode);
  if (!node) return exitCode;
  WriteOneNode(reader, node, options.json, out);
  return kExitSuccess;
}

int RunChild(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  int exitCode = kExitSuccess;
  const host::ObjectRef parent = NodeAtPath(reader, options, err, exitCode);
  if (!parent) return exitCode;
  WriteOneNode(reader, reader.Child(parent, options.childIndex), options.json, out);
  return kExitSuccess;
}

}  // namespace kzr::ioreg
