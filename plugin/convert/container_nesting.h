// The bound on nesting: arrays and dictionaries are converted recursively, and a property list
// nested without end would otherwise overflow the stack. Real registries nest fewer than 20
// levels; a container that would be the 513th level converts to nil (its own scalars and the
// 512 levels around it convert as usual). At that bound a conversion takes at most a few hundred
// KiB of stack, well within a host thread's.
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
