// The definition tables of the host class IORegistryNodeKZR: five methods, eight read-only
// properties, 20 bytes of instance data and a destructor (the host zero-fills new instances).
#include "frame/plugin_definitions.h"
#include "registry/node_members.h"

namespace {

// Describes the node class to the host: the functions behind its methods and properties, and the
// storage each instance needs. A method's function receives the instance ahead of the declared
// parameters, so Child(index) arrives as NodeNode(instance, index). The casts hide the function
// types, so a changed signature needs its declaration text changed with it.
REALmethodDefinition IORegistryNodeClassMethods[] = {
    {TableEntry(NodeNode), nullptr, "Child(index as integer) as IORegistryNodeKZR", kClassMemberFlags, {}},
    {TableEntry(GetProperties), nullptr, "Properties as Dictionary", kClassMemberFlags, {}},
    {TableEntry(GetChildren), nullptr, "Children as IORegistryNodeKZR()", kClassMemberFlags, {}},
    {TableEntry(GetCFProperties), nullptr, "CFProperties as CFDictionaryKZR", kClassMemberFlags, {}},
    {TableEntry(GetParents), nullptr, "Parents as IORegistryNodeKZR()", kClassMemberFlags, {}},
};

// The null after each getter leaves the setter slot empty. For structure version 9, FixProperties
// copies these eight entries from 384 bytes into 320.
REALproperty IORegistryNodeProperties[] = {
    {nullptr, "IOClass", "String", kPropertyFlags, TableEntry(GetClass), nullptr, 0, {}},
    {nullptr, "Name", "String", kPropertyFlags, TableEntry(GetName), nullptr, 0, {}},
    {nullptr, "Path", "String", kPropertyFlags, TableEntry(rbGetPath), nullptr, 0, {}},
    {nullptr, "Busy", "Integer", kPropertyFlags, TableEntry(GetBusyState), nullptr, 0, {}},
    {nullptr, "RetainCount", "Integer", kPropertyFlags, TableEntry(GetRetainCount), nullptr, 0, {}},
    {nullptr, "DataCount", "Integer", kPropertyFlags, TableEntry(GetDataCount), nullptr, 0, {}},
    {nullptr, "ChildCount", "Integer", kPropertyFlags, TableEntry(GetNodeCount), nullptr, 0, {}},
    {nullptr, "ParentCount", "Integer", kPropertyFlags, TableEntry(GetParentCount), nullptr, 0, {}},
};

}  // namespace

// Registration rounds the 20 bytes up to 32 and rewrites the version, so the definition cannot be
// const. With no constructor named, a new instance starts from zeros, and code that reads its data
// must accept them.
REALclassDefinition IORegistryNodeClass = {
    .version = 13,
    .name = "IORegistryNodeKZR",
    .dataSize = 20,
    .destructor = IORegistryNodeDestructor,
    .properties = IORegistryNodeProperties,
    .propertyCount = sizeof IORegistryNodeProperties / sizeof IORegistryNodeProperties[0],
    .methods = IORegistryNodeClassMethods,
    .methodCount = sizeof IORegistryNodeClassMethods / sizeof IORegistryNodeClassMethods[0],
    .flags = kClassFlags,
};
