// Building a keyed archive on top of a binary property list.
#include <snapshot/keyed_archive_writer.h>

namespace kzr::snapshot {

// Collects archived objects in `objects_`, where an object's position is its UID, and writes them
// out as one binary property list. UID 0 is taken by "$null" at construction. Callers archive the
// inner values first, pass their UIDs to Array or Dictionary, and end with Finish. Strings,
// classes and the empty dictionary are stored once and shared through lookups kept beside the
// list.
KeyedArchiveWriter::KeyedArchiveWriter() { objects_.push_back(plist_.Text("$null")); }

// Gives out a UID before its object exists, so that objects can refer to each other in a circle.
// The slot holds "$null" until Place fills it; the first call on a new writer returns 1.
KeyedArchiveWriter::Uid KeyedArchiveWriter::Reserve() {
  objects_.push_back(objects_.front());
  return objects_.size() - 1;
}

// The uid must be one already handed out, since the index is not checked.
void KeyedArchiveWriter::Place(Uid uid, Ref object) { objects_[static_cast<size_t>(uid)] = object; }

KeyedArchiveWriter::Uid KeyedArchiveWriter::Archive(Ref object) {
  objects_.push_back(object);
  return objects_.size() - 1;
}

KeyedArchiveWriter::Uid KeyedArchiveWriter::String(const std::string& text) {
  const auto found = strings_.find(text);
  if (found != strings_.end()) return found->second;
  const Uid uid = Archive(plist_.Text(text));
  strings_.emplace(text, uid);
  return uid;
}

// Classes are found by their most derived name alone. The chain must not be empty, and a second
// chain that starts with the same name gets the class object of the first.
KeyedArchiveWriter::Uid KeyedArchiveWriter::ClassOf(const std::vector<std::string>& chain) {
  const auto found = classes_.find(chain.front());
  if (found != classes_.end()) return found->second;
  std::vector<Ref> names;
  for (const std::string& name : chain) names.push_back(plist_.Text(name));
  const Uid uid = Archive(plist_.Dictionary({{plist_.Text("$classes"), plist_.Array(names)},
                                             {plist_.Text("$classname"), plist_.Text(chain.front())}}));
  classes_.emplace(chain.front(), uid);
  return uid;
}

KeyedArchiveWriter::Uid KeyedArchiveWriter::Array(const std::vector<Uid>& elements, bool mutableArray) {
  std::vector<Ref> refs;
  refs.reserve(elements.size());
  for (Uid element : elements) refs.push_back(Reference(element));
  const std::vector<std::string> chain = mutableArray ? std::vector<std::string>{"NSMutableArray", "NSArray", "NSObject"}
                                                      : std::vector<std::string>{"NSArray", "NSObject"};
  return Archive(Object(chain, {{"NS.objects", plist_.Array(refs)}}));
}

KeyedArchiveWriter::Uid KeyedArchiveWriter::Dictionary(const std::vector<std::pair<Uid, Uid>>& members) {
  // `kNil` means that no empty dictionary has been archived yet; later empty ones share its UID.
  if (members.empty() && emptyDictionary_ != kNil) return emptyDictionary_;
  std::vector<Ref> keys, values;
  for (const auto& [key, value] : members) {
    keys.push_back(Reference(key));
    values.push_back(Reference(value));
  }
  const Uid uid = Archive(Object({"NSMutableDictionary", "NSDictionary", "NSObject"},
                                 {{"NS.keys", plist_.Array(keys)}, {"NS.objects", plist_.Array(values)}}));
  if (members.empty()) emptyDictionary_ = uid;
  return uid;
}

// Returns a property list object that is not archived yet. ClassOf may append the class to
// `objects_` on the way, so the class gets the lower UID: on a new writer, an empty Array makes
// its class UID 1 and itself UID 2.
BinaryPlistWriter::Ref KeyedArchiveWriter::Object(const std::vector<std::string>& chain,
                                                  std::vector<std::pair<std::string, Ref>> members) {
  std::vector<std::pair<Ref, Ref>> refs;
  refs.reserve(members.size() + 1);
  for (const auto& [key, value] : members) refs.emplace_back(plist_.Text(key), value);
  refs.emplace_back(plist_.Text("$class"), Reference(ClassOf(chain)));
  return plist_.Dictionary(refs);
}

// Takes `objects_` as it stands, so every reserved UID must have been placed by now.
std::string KeyedArchiveWriter::Finish(Uid root) {
  const Ref top = plist_.Dictionary({{plist_.Text("$archiver"), plist_.Text("NSKeyedArchiver")},
                                     {plist_.Text("$version"), plist_.Integer(100000)},
                                     {plist_.Text("$objects"), plist_.Array(objects_)},
                                     {plist_.Text("$top"), plist_.Dictionary({{plist_.Text("root"), Reference(root)}})}});
  return plist_.Finish(top);
}

}  // namespace kzr::snapshot
