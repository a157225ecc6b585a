// The rules of sound_or_neutral.h, place by place.
#include "sweeps/sound_or_neutral.h"

#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdlib>
#include <vector>

#include "support/text_lines.h"

namespace sweeps {
namespace {

using kzr::Lines;

constexpr const char kRaised[] = " raised";
constexpr const char kCount[] = "count ";
constexpr const char kUntaggedMark[] = " [unspecified]";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// Replaces every `from` in `text` by `to`.
void ReplaceAll(std::string* text, const std::string& from, const std::string& to) {
  for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at + to.size())) {
    text->replace(at, from.size(), to);
  }
}

// The text with the marks of strings the host did not tag taken out (places and messages, where
// the sound run's strings are UTF-8, which has no mark).
std::string Untagged(std::string text) {
  ReplaceAll(&text, kUntaggedMark, "");
  return text;
}

std::string ClassOf(const std::string& exception) { return exception.substr(0, exception.find(':')); }

// True when `count` is a count from -1 up to the sound one.
bool IsLesserCount(const std::string& seen, const std::string& sound) {
  if (!StartsWith(seen, kCount) || !StartsWith(sound, kCount)) return false;
  const long long seenCount = std::stoll(seen.substr(sizeof kCount - 1));
  return seenCount >= -1 && seenCount <= std::stoll(sound.substr(sizeof kCount - 1));
}

// The text in Unicode's canonical decomposition (form D); the text itself where it is no UTF-8.
std::string Decomposed(const std::string& text) {
  utf8proc_uint8_t* decomposed = utf8proc_NFD(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str()));
  if (decomposed == nullptr) return text;
  std::string result(reinterpret_cast<const char*>(decomposed));
  std::free(decomposed);
  return result;
}

// A missing item whose name could not be decomposed is named as the URL gives it.
bool IsUndecomposedFolderItem(const std::string& seen, const std::string& sound) {
  return StartsWith(seen, "FolderItem ") && StartsWith(sound, "FolderItem ") && Decomposed(seen) == Decomposed(sound);
}

// A URL that gave no FolderItem gives its text instead.
bool IsURLTextForFolderItem(const std::string& seen, const std::string& sound) {
  return StartsWith(sound, "FolderItem ") && StartsWith(seen, "String \"file:");
}

// A number whose 32-bit read failed is read as 64 bits.
bool IsWiderInteger(const std::string& seen, const std::string& sound) {
  return StartsWith(sound, "Integer ") && seen == "Int64 " + sound.substr(sizeof "Integer " - 1);
}

// A wrapper whose class could not be made comes as "CFObjectKZR", holding the same.
bool IsGenericWrapper(const std::string& seen, const std::string& sound) {
  const size_t soundEnd = sound.find("> ");
  return StartsWith(seen, "<CFObjectKZR> ") && StartsWith(sound, "<") && soundEnd != std::string::npos &&
         seen.substr(sizeof "<CFObjectKZR> " - 1) == sound.substr(soundEnd + 2);
}

// The same string as the sound one, which the host did not tag: `String "text" [unspecified]` for
// `String "text"` with or without a mark of its encoding.
bool IsUntaggedString(const std::string& seen, const std::string& sound) {
  if (!StartsWith(seen, "String \"") || !EndsWith(seen, kUntaggedMark) || !StartsWith(sound, "String \"")) return false;
  const std::string text = seen.substr(0, seen.size() - (sizeof kUntaggedMark - 1));
  return sound == text || (StartsWith(sound, text + " [") && EndsWith(sound, "]"));
}

// A path that I/O Kit could not copy comes from the path buffer, where ASCII text is tagged ASCII.
bool IsBufferPath(const std::string& place, const std::string& seen, const std::string& sound) {
  const std::string mark = " [ASCII]";
  if (!EndsWith(place, " Path") || !EndsWith(seen, mark) || seen.compare(0, seen.size() - mark.size(), sound) != 0) {
    return false;
  }
  for (unsigned char byte : sound) {
    if (byte >= 0x80) return false;
  }
  return true;
}

bool IsSoundOrNeutralValue(const std::string& place, const std::string& seen, const std::string& sound) {
  return seen == sound || seen == "nil" || seen == "Integer 0" || IsLesserCount(seen, sound) ||
         IsURLTextForFolderItem(seen, sound) || IsUndecomposedFolderItem(seen, sound) || IsWiderInteger(seen, sound) ||
         IsGenericWrapper(seen, sound) || IsBufferPath(place, seen, sound) || IsUntaggedString(seen, sound);
}

// The place as the sound run names it: a key read as 64 bits names the key it was, and a key the
// host did not tag the same key tagged. Most places need no change and are not copied.
const std::string& SoundName(const std::string& place, std::string* changed) {
  if (place.find("{Int64 ") == std::string::npos && place.find(kUntaggedMark) == std::string::npos) return place;
  *changed = Untagged(place);
  ReplaceAll(changed, "{Int64 ", "{Integer ");
  return *changed;
}

std::string MessageOf(const std::string& exception) {
  const size_t colon = exception.find(": ");
  return colon != std::string::npos ? exception.substr(colon + 2) : "";
}

// `line` is `soundLine`, perhaps without its message, or raised as "RuntimeException" where the
// host could not make an exception of the class asked for.
bool IsSoundException(const std::string& line, const std::string& soundLine) {
  return line == soundLine || line == ClassOf(soundLine) + ": <nil>" ||
         line == "RuntimeException: " + MessageOf(soundLine);
}

// Each exception seen was raised there by the sound run (perhaps without its message) or is of
// a class the run may add.
void ExpectSoundExceptions(const std::string& place, const std::string& seen, const std::string& sound,
                           const std::set<std::string>& added, const std::string& run) {
  const std::vector<std::string> soundLines = Lines(sound);
  for (const std::string& taggedLine : Lines(seen)) {
    const std::string line = Untagged(taggedLine);
    bool known = false;
    for (const std::string& soundLine : soundLines) known = known || IsSoundException(line, soundLine);
    const bool shortenedList = ClassOf(line) == "OutOfBoundsException" && place.find(" Child(") != std::string::npos;
    EXPECT_TRUE(known || shortenedList || added.count(ClassOf(line)) != 0)
        << run << ": at " << place << " " << line << "\n  the sound run raised there: " << (sound.empty() ? "nothing" : sound);
  }
}

}  // namespace

void ExpectSoundOrNeutral(const Observations& seen, const Observations& sound,
                          const std::set<std::string>& addedExceptionClasses, const std::string& run) {
  std::string changed;
  for (const auto& [seenPlace, text] : seen) {
    const std::string& place = SoundName(seenPlace, &changed);
    const auto found = sound.find(place);
    if (EndsWith(place, kRaised)) {
      ExpectSoundExceptions(place, text, found != sound.end() ? found->second : "", addedExceptionClasses, run);
    } else if (found == sound.end()) {
      EXPECT_NE(place.find("{nil}"), std::string::npos)
          << run << ": " << seenPlace << " = " << text << ", which no sound run shows";
    } else {
      EXPECT_TRUE(IsSoundOrNeutralValue(place, text, found->second))
          << run << ": " << seenPlace << " = " << text << ", sound: " << found->second;
    }
  }
}

}  // namespace sweeps
