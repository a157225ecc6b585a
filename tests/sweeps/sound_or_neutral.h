// Holding a run of the scenario against a sound run: a run where a host entry is missing or a
// platform call fails may lose what depended on it, never make up something else. At each place
// it saw, it saw what the sound run saw there or a neutral result:
// - nil, Integer 0, or a count between -1 and the sound one (lists and counters that lost members),
//   for a FolderItem the text of its file URL (the last of the routes) or its name as the URL
//   gives it, not decomposed (where no decomposed copy could be made), for an Integer the same
//   number as an Int64 (read as 64 bits where the 32-bit read failed), also as a key, and for a
//   wrapper "CFObjectKZR" holding the same (where the wrapper's own class could not be made), and
//   for a Path of ASCII text the same text tagged ASCII (where I/O Kit could not copy the path
//   and it came from the path buffer);
// - at a place the sound run never reached, only the pairs under a key that converted to nil;
// - strings (values, keys in places, messages) of an unspecified encoding where the sound run's
//   are tagged, the host having failed to tag them;
// - exceptions that the sound run raised there, those with a nil message or raised as
//   "RuntimeException" (where the class asked for could not be made), "OutOfBoundsException"
//   from Child (over a list that lost members), and exceptions of the classes the run may add (a
//   MemoryBlock that could not be made raises "OutOfMemoryException").
#ifndef KZR_TESTS_SWEEPS_SOUND_OR_NEUTRAL_H
#define KZR_TESTS_SWEEPS_SOUND_OR_NEUTRAL_H

#include <set>
#include <string>

#include "sweeps/observations.h"

namespace sweeps {

// Adds a test failure, naming `run`, for every place of `seen` that breaks the rules above.
void ExpectSoundOrNeutral(const Observations& seen, const Observations& sound,
                          const std::set<std::string>& addedExceptionClasses, const std::string& run);

}  // namespace sweeps

#endif
