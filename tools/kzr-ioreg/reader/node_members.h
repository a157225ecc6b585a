// The members of a registry node that the browser shows, in the order it shows them: the
// property of "IORegistryNodeKZR" read for each, the key it has in JSON and how it is read.
#ifndef KZR_TOOLS_KZR_IOREG_READER_NODE_MEMBERS_H
#define KZR_TOOLS_KZR_IOREG_READER_NODE_MEMBERS_H

namespace kzr::ioreg {

enum class MemberKind { kText, kInteger };

struct NodeMember {
  const char* property;  // as declared by the class
  const char* jsonKey;
  MemberKind kind;
};

inline constexpr NodeMember kNodeMembers[] = {
    {"Name", "name", MemberKind::kText},
    {"IOClass", "class", MemberKind::kText},
    {"Path", "path", MemberKind::kText},
    {"Busy", "busy", MemberKind::kInteger},
    {"RetainCount", "retainCount", MemberKind::kInteger},
    {"ChildCount", "childCount", MemberKind::kInteger},
    {"ParentCount", "parentCount", MemberKind::kInteger},
};

}  // namespace kzr::ioreg

#endif
