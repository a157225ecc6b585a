// The rules of sound_or_neutral.h, place by place.
#include "sweeps/sound_or_neutral.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace sweeps {
namespace {

constexpr const char kRaised[] = " raised";
constexpr const char kCount[] = "count ";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ClassOf(const std::string& exception) { return exception.substr(0, exception.find(':')); }

// True when `count` is a count from -1 up to the sound one.
bool IsLesserCount(const std::string& seen, const std::string& sound) {
  if (!StartsWith(seen, kCount) || !StartsWith(sound, kCount)) return false;
  const long long seenCount = std::stoll(seen.substr(sizeof kCount - 1));
  return seenCount >= -1 && seenCount <= std::stoll(sound.substr(sizeof kCount - 1));
}

// A URL that gave no FolderItem gives its text instead.
bool IsURLTextForFolderItem(const std::string& seen, const std::string& sound) {
  return StartsWith(sound, "FolderItem ") && StartsWith(seen, "String \"file:");
}

bool IsSoundOrNeutralValue(const std::string& seen, const std::string& sound) {
  return seen == sound || seen == "nil" || seen == "Integer 0" || IsLesserCount(seen, sound) ||
         IsURLTextForFolderItem(seen, sound);
}

// Each exception seen was raised there by the sound run (perhaps without its message) or is of
// a class the run may add.
void ExpectSoundExceptions(const std::string& place, const std::string& seen, const std::string& sound,
                           const std::set<std::string>& added, const std::string& run) {
  const std::vector<std::string> soundLines = Lines(sound);
  for (const std::string& line : Lines(seen)) {
    bool known = false;
    for (const std::string& soundLine : soundLines) {
      known = known || line == soundLine || line == ClassOf(soundLine) + ": <nil>";
    }
    const bool shortenedList = ClassOf(line) == "OutOfBoundsException" && place.find(" Child(") != std::string::npos;
    EXPECT_TRUE(known || shortenedList || added.count(ClassOf(line)) != 0)
        << run << ": at " << place << " " << line << "\n  the sound run raised there: " << (sound.empty() ? "nothing" : sound);
  }
}

}  // namespace

void ExpectSoundOrNeutral(const Observations& seen, const Observations& sound,
                          const std::set<std::string>& addedExceptionClasses, const std::string& run) {
  for (const auto& [place, text] : seen) {
    const auto found = sound.find(place);
    if (EndsWith(place, kRaised)) {
      ExpectSoundExceptions(place, text, found != sound.end() ? found->second : "", addedExceptionClasses, run);
    } else if (found == sound.end()) {
      EXPECT_NE(place.find("{nil}"), std::string::npos) << run << ": " << place << " = " << text << ", which no sound run shows";
    } else {
      EXPECT_TRUE(IsSoundOrNeutralValue(text, found->second))
          << run << ": " << place << " = " << text << ", sound: " << found->second;
    }
  }
}

}  // namespace sweeps
