// Loading snapshot files: telling the forms apart by their content, reading each file into a
// model of its own, checking each and joining them.
#include <snapshot/snapshot_loader.h>

#include "binary_plist.h"
#include "keyed_archive.h"
#include "model_checks.h"
#include "model_join.h"
#include "plist_values.h"
#include "snapshot_error.h"
#include "snapshot_file.h"
#include "snapshot_readers.h"
#include "text_around.h"
#include "text_lines.h"
#include "text_tree_plane.h"

#include <algorithm>
#include <new>

namespace kzr::snapshot {

namespace {

bool IsPlaneName(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  return true;
}

// A plane that an earlier file gave: the file, and how it told the plane.
struct GivenPlane {
  std::string plane;
  const SnapshotSource* source;
  SnapshotForm form;
  std::string told;  // empty where the plane was given with the file
};

// What a file was read into: its model, its form, and how it told each of its planes.
struct FilePart {
  RegistryModel model;
  SnapshotForm form = SnapshotForm::kPropertyList;
  std::vector<TreePlane> planes;
};

std::string PlaneOfSource(const SnapshotSource& source) { return source.plane.empty() ? kDefaultPlane : source.plane; }

void ReadPartOfBytes(const std::string& bytes, const SnapshotSource& source, std::vector<std::string>& warnings, FilePart& part) {
  const bool binary = BinaryPlist::Recognises(bytes);
  if (binary) {
    const BinaryPlist plist(bytes);
    if (KeyedArchive::Recognises(plist)) {
      if (!source.plane.empty() && !source.planeUnlessSave) throw SnapshotError("an explorer's save holds every plane; it takes no plane name");
      part.form = SnapshotForm::kExplorerSave;
      part.model = ReadIoregSave(KeyedArchive(plist));
      for (const std::string& plane : part.model.planes) part.planes.push_back({plane, "a save holds every plane"});
      return;
    }
  } else if (LooksLikeIoregText(bytes)) {
    part.form = SnapshotForm::kIoregText;
    part.model = ReadIoregText(bytes, source, warnings, part.planes);
    return;
  } else if (bytes.find("<plist") == std::string::npos) {
    throw SnapshotError("line " + std::to_string(std::max<size_t>(1, FirstNonBlankLine(bytes).number)) +
                        ": not a registry snapshot (neither a property list nor ioreg text)");
  }
  LinesLeftOut leftOut("the property list");
  PropertyValue document = ParsePropertyList(binary ? std::string_view(bytes) : XmlPropertyListWithin(bytes, leftOut));
  if (std::optional<std::string> warning = leftOut.Warning()) warnings.push_back(std::move(*warning));
  part.model = ReadIoregPlist(document, PlaneOfSource(source));
  if (!source.plane.empty()) {
    part.planes.push_back({source.plane, ""});
    return;
  }
  const PlaneIndex plane = part.model.PlaneNamed(kDefaultPlane);  // the list's one plane
  if (IsDeviceTree(part.model, plane)) {
    part.model.planes[plane] = kDeviceTreePlane;
    warnings.push_back(ReadAsDeviceTree(source.path));
    part.planes.push_back({kDeviceTreePlane, "its tree is a device tree"});
  } else {
    part.planes.push_back({kDefaultPlane, "the plane of a file named without one"});
  }
}

// Reads one file into a model of its own; the file's bytes are freed before it returns.
FilePart ReadPartOfFile(const SnapshotSource& source, std::vector<std::string>& warnings) {
  FilePart part;
  ReadPartOfBytes(ReadSnapshotFile(source.path), source, warnings, part);
  CheckUniqueIds(part.model);
  CheckAcyclic(part.model);
  return part;
}

// "plane P is given by an earlier file too: FILE (how it told it)", and how to load one as another plane.
std::string PlaneGivenTwice(const GivenPlane& earlier, const SnapshotSource& later, SnapshotForm laterForm) {
  std::string message = "plane " + earlier.plane + " is given by an earlier file too: " + earlier.source->path;
  if (!earlier.told.empty()) message += " (" + earlier.told + ")";
  const bool earlierNamed = earlier.form != SnapshotForm::kExplorerSave;
  const bool laterNamed = laterForm != SnapshotForm::kExplorerSave;
  if (!earlierNamed && !laterNamed) return message + "; load one of the saves alone or with files of other planes";
  const std::string other = earlier.plane == kDefaultPlane ? kDeviceTreePlane : kDefaultPlane;
  const std::string& path = earlierNamed && (!earlier.told.empty() || !laterNamed) ? earlier.source->path : later.path;
  return message + "; a plane named before a file's name loads it as that plane (" + other + "=" + path + ")";
}

// Raises SnapshotError where a plane of `part` has entries that an earlier file gave.
void CheckPlanesOnce(const FilePart& part, const SnapshotSource& source, std::vector<GivenPlane>& given) {
  std::vector<const TreePlane*> shown;  // the planes in which the file shows entries
  for (const TreePlane& plane : part.planes) {
    if (!PlaneHasEntries(part.model, plane.plane)) continue;
    const auto earlier = std::find_if(given.begin(), given.end(), [&](const GivenPlane& g) { return g.plane == plane.plane; });
    if (earlier != given.end()) throw SnapshotError(PlaneGivenTwice(*earlier, source, part.form));
    shown.push_back(&plane);
  }
  for (const TreePlane* plane : shown) given.push_back({plane->plane, &source, part.form, plane->told});
}

}  // namespace

SnapshotSource ParseSnapshotArgument(const std::string& argument) {
  const size_t equals = argument.find('=');
  // "IOUSB=a.txt" gives plane "IOUSB" and path "a.txt"; in "./a=b.txt" the part before "=" holds
  // "." and "/", so the whole argument is the path.
  if (equals != std::string::npos && IsPlaneName(argument.substr(0, equals))) {
    return SnapshotSource{argument.substr(equals + 1), argument.substr(0, equals)};
  }
  return SnapshotSource{argument, ""};
}

std::optional<std::string> ReadSnapshots(const std::vector<SnapshotSource>& sources, RegistryModel& model,
                                         std::vector<std::string>* warnings, std::vector<SnapshotForm>* forms) {
  model = RegistryModel();
  if (forms) forms->clear();
  if (sources.empty()) return std::string("no snapshot file given");
  const SnapshotSource* current = nullptr;
  std::vector<GivenPlane> given;
  try {
    for (const SnapshotSource& source : sources) {
      current = &source;
      std::vector<std::string> fileWarnings;
      FilePart part = ReadPartOfFile(source, fileWarnings);
      CheckPlanesOnce(part, source, given);
      JoinModel(model, std::move(part.model));
      if (forms) forms->push_back(part.form);
      for (const std::string& warning : fileWarnings) {
        if (warnings) warnings->push_back(source.path + ": " + warning);
      }
    }
    AssignMissingIds(model);
    return std::nullopt;
  } catch (const SnapshotError& error) {
    model = RegistryModel();
    return current->path + ": " + error.what();
  } catch (const std::bad_alloc&) {
    model = RegistryModel();
    return current->path + ": out of memory while reading the snapshot";
  }
}

}  // namespace kzr::snapshot
