// Members whose behaviour has not been built yet: each gives its neutral result (nil, 0, nothing)
// and touches nothing. Each function leaves this file when its behaviour lands.
#include "registry/module_members.h"
#include "registry/node_members.h"

extern "C" {
REALobject GetProperties(REALobject) { return nullptr; }
REALobject GetCFProperties(REALobject) { return nullptr; }
int32_t GetDataCount(REALobject, int32_t) { return -1; }

REALobject getPerformanceStatistics() { return nullptr; }
}
