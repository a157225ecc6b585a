// The least that the shell-out route costs a host program that cannot use the plug-in: the
// registry serialised to `ioreg -a` XML and that XML parsed back, both with libplist, without
// starting a process and without reading anything out of the parsed tree.
#ifndef KZR_BENCH_SUPPORT_XML_ROUTE_H
#define KZR_BENCH_SUPPORT_XML_ROUTE_H

#include <snapshot/registry_model.h>

#include <cstddef>
#include <string>

namespace kzr::bench {

class XmlRoute {
 public:
  // The tree of one plane of `model` as `ioreg -a` would print it, built once.
  XmlRoute(const snapshot::RegistryModel& model, const std::string& plane);
  ~XmlRoute();
  XmlRoute(const XmlRoute&) = delete;
  XmlRoute& operator=(const XmlRoute&) = delete;

  bool valid() const { return tree_ != nullptr; }
  // Serialises the tree to XML, parses the XML into a new tree and frees both; returns the
  // number of XML bytes, 0 when the parse gave nothing.
  size_t SerialiseAndParse() const;

 private:
  void* tree_ = nullptr;  // a libplist node
};

}  // namespace kzr::bench

#endif
