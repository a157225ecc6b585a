// The bound on nesting: arrays and dictionaries are converted recursively, and a property list
// nested without end would otherwise overflow the stack. Real registries nest fewer than 20
// levels; a container that would be the 513th level converts to nil, while the 512 levels
// around it and their scalars convert as usual. Each level takes about 150 bytes of stack (220
// with AddressSanitizer), so the bound holds a conversion to some 110 KiB, within even a 512 KiB
// secondary thread's stack; unbounded, 8 MiB of stack ran out near 60,000 levels (40,000 with
// AddressSanitizer).
#ifndef KZR_PLUGIN_CONVERT_CONTAINER_NESTING_H
#define KZR_PLUGIN_CONVERT_CONTAINER_NESTING_H

constexpr int kMostContainerNesting = 512;

// One level of container conversion for its scope. The host calls the plug-in from one thread,
// so one process-wide count serves.
class ContainerNesting {
 public:
  ContainerNesting() { ++depth_; }
  ~ContainerNesting() { --depth_; }
  ContainerNesting(const ContainerNesting&) = delete;
  ContainerNesting& operator=(const ContainerNesting&) = delete;

  // True when this level lies beyond the bound: the container then converts to nil.
  bool TooDeep() const { return depth_ > kMostContainerNesting; }

 private:
  static inline int depth_ = 0;
};

#endif
