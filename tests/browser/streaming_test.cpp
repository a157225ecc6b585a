// The walk holds only the path it is on: while the tree of a generated registry streams out,
// the live host objects and open I/O Kit handles stay within a bound set by the tree's depth
// and fan-out, not by its size, and the JSON it writes is the whole tree.
#include <snapshot/snapshot_loader.h>
#include <snapshot/synthetic_registry.h>

#include <functional>
#include <sstream>

#include "browser_fixture.h"
#include "json/node_writer.h"
#include "model_tree.h"

namespace kzr::browser_test {
namespace {

// Passes the walk on to the JSON sink and notes the highest books seen at each node.
class BookKeepingSink : public ioreg::TreeSink {
 public:
  BookKeepingSink(ioreg::TreeSink& inner, std::function<Books()> books)
      : inner_(inner), books_(std::move(books)), baseline_(books_()) {}

  void Enter(const host::ObjectRef& node, const ioreg::TreePlace& place) override {
    const Books now = books_();
    peakObjects_ = std::max(peakObjects_, now.hostObjects - baseline_.hostObjects);
    peakHandles_ = std::max(peakHandles_, now.ioHandles - baseline_.ioHandles);
    inner_.Enter(node, place);
  }
  void BeginChildren() override { inner_.BeginChildren(); }
  void EndChildren() override { inner_.EndChildren(); }
  void Leave() override { inner_.Leave(); }

  long peakObjects() const { return peakObjects_; }
  long peakHandles() const { return peakHandles_; }

 private:
  ioreg::TreeSink& inner_;
  std::function<Books()> books_;
  Books baseline_;
  long peakObjects_ = 0;
  long peakHandles_ = 0;
};

class StreamingTest : public BrowserTest {};

TEST_F(StreamingTest, WalkHoldsOnlyThePathItIsOn) {
  const snapshot::RegistryModel generated = snapshot::MakeSyntheticRegistry({.entries = 6000, .fanOut = 6});
  ASSERT_FALSE(snapshot::LoadSnapshots({{WriteSave(generated), ""}}).has_value());
  std::ostringstream out;
  long peakObjects = 0, peakHandles = 0;
  {
    host::Host host({.version = 2019.1, .pluginPath = KZR_PLUGIN_PATH});
    ioreg::RegistryReader reader(host);
    ioreg::JsonWriter json(out);
    ioreg::JsonTreeSink jsonSink(reader, json);
    BookKeepingSink sink(jsonSink, [] { return CurrentBooks(); });
    ioreg::WalkTree(reader, reader.PlaneRoot("IOService"), std::nullopt, sink);
    peakObjects = sink.peakObjects();
    peakHandles = sink.peakHandles();
  }
  // Five levels below the root: at most the six siblings of every open level, each with the
  // list it came in, and the node being shown with its parents' list.
  EXPECT_LT(peakObjects, 100);
  EXPECT_LT(peakHandles, 100);
  EXPECT_EQ(NodeCount(nlohmann::json::parse(out.str())), generated.entries.size());
}

}  // namespace
}  // namespace kzr::browser_test
