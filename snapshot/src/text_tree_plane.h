// What the tree of a dump (text or `ioreg -a`) tells of its plane, where the dump is given without
// one: a device tree's platform entry is named "/" and holds the nodes an Open Firmware device
// tree has ("chosen", "options", "cpus", ...), which no other plane shows under its platform; and
// the root's "IORegistryPlanes" lists the planes the registry has, so a heading of a text dump
// naming none of them is a line a person added, not the tree's plane.
#ifndef KZR_SNAPSHOT_TEXT_TREE_PLANE_H
#define KZR_SNAPSHOT_TEXT_TREE_PLANE_H

#include <snapshot/registry_model.h>

#include <string>

namespace kzr::snapshot {

// Whether a platform entry "/" (a child of the root in `plane`) holds a device tree's nodes.
bool IsDeviceTree(const RegistryModel& tree, PlaneIndex plane);

// The warning of a dump read as a device tree for that reason, saying how to read it otherwise.
std::string ReadAsDeviceTree(const std::string& path);

// Whether the root's "IORegistryPlanes" lists `plane`; true where the root shows no such list.
bool RootListsPlane(const RegistryModel& tree, const std::string& plane);

}  // namespace kzr::snapshot

#endif
