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
#include "text_lines.h"

#include <algorithm>
#include <new>

namespace kzr::snapshot {

namespace {

constexpr const char* kDefaultPlane = "IOService";

bool IsPlaneName(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  return true;
}

RegistryModel ReadModelOfBytes(const std::string& bytes, const SnapshotSource& source, std::vector<std::string>& warnings,
                               SnapshotForm& form) {
  const std::string plane = source.plane.empty() ? kDefaultPlane : source.plane;
  form = SnapshotForm::kPropertyList;
  if (BinaryPlist::Recognises(bytes)) {
    const BinaryPlist plist(bytes);
    if (KeyedArchive::Recognises(plist)) {
      if (!source.plane.empty() && !source.planeUnlessSave) throw SnapshotError("an explorer's save holds every plane; it takes no plane name");
      form = SnapshotForm::kExplorerSave;
      return ReadIoregSave(KeyedArchive(plist));
    }
  } else if (LooksLikeIoregText(bytes)) {
    form = SnapshotForm::kIoregText;
    return ReadIoregText(bytes, plane, warnings);
  } else if (bytes.find("<plist") == std::string::npos) {
    throw SnapshotError("line " + std::to_string(std::max<size_t>(1, FirstNonBlankLine(bytes).number)) +
                        ": not a registry snapshot (neither a property list nor ioreg text)");
  }
  PropertyValue document = ParsePropertyList(bytes);
  return ReadIoregPlist(document, plane);
}

// Reads one file into a model of its own; the file's bytes are freed before it returns.
RegistryModel ReadModelOfFile(const SnapshotSource& source, std::vector<std::string>& warnings, SnapshotForm& form) {
  RegistryModel part = ReadModelOfBytes(ReadSnapshotFile(source.path), source, warnings, form);
  CheckUniqueIds(part);
  CheckAcyclic(part);
  return part;
}

}  // namespace

SnapshotSource ParseSnapshotArgument(const std::string& argument) {
  const size_t equals = argument.find('=');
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
  try {
    for (const SnapshotSource& source : sources) {
      current = &source;
      std::vector<std::string> fileWarnings;
      SnapshotForm form;
      JoinModel(model, ReadModelOfFile(source, fileWarnings, form));
      if (forms) forms->push_back(form);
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
