// The generator's neighbour lists against plain vectors: order kept on
// removal, blocks reused, lists far beyond one chunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <random>
#include <utility>
#include <vector>

#include "state/large_blocks.h"
#include "state/link_store.h"
#include "state/member_array.h"
#include "state/network_state.h"

namespace {

using List = std::vector<int32_t>;

List Entries(const rux::LinkStore& store, const rux::ListRecord& x) {
  return List(store.Entries(x), store.Entries(x) + x.ListSize);
}

TEST(LinkStore, RandomAppendsAndRemovalsMatchPlainLists) {
  std::mt19937 rng(3);
  rux::LinkStore store;
  std::vector<rux::ListRecord> nodes(200);
  std::vector<List> plain(nodes.size());
  for (int step = 0; step < 200000; ++step) {
    const size_t v = rng() % nodes.size();
    // Lists grow more often than they shrink, and every list empties now
    // and then, so blocks of every size are freed and taken again.
    if (plain[v].empty() || rng() % 3 != 0) {
      const int32_t b = static_cast<int32_t>(rng());
      store.Append(nodes[v], b);
      plain[v].push_back(b);
    } else {
      const size_t i = rng() % plain[v].size();
      store.Erase(nodes[v], plain[v][i]);
      plain[v].erase(plain[v].begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (step % 50000 == 0 && v % 2 == 0)
      while (!plain[v].empty()) {
        store.Erase(nodes[v], plain[v].front());
        plain[v].erase(plain[v].begin());
      }
  }
  for (size_t v = 0; v < nodes.size(); ++v) {
    ASSERT_EQ(Entries(store, nodes[v]), plain[v]) << "node " << v;
    if (plain[v].empty()) {
      EXPECT_EQ(nodes[v].ListBlock, 0u) << "node " << v;
    }
  }
  // Every list sits in a block of the class its length gives, so the blocks
  // in use and the free ones fit in what the store holds.
  size_t inUse = 0;
  for (const rux::ListRecord& x : nodes)
    if (x.ListSize > 0) inUse += 4 * static_cast<size_t>(rux::LinkStore::Capacity(rux::LinkStore::ClassOf(x.ListSize)));
  EXPECT_LE(inUse + store.FreeBytes(), store.BytesHeld());
}

// A list that shrinks moves to the block of its new length and frees the
// larger one, which the next list of that length takes.
TEST(LinkStore, ShrunkListsFreeTheirLargerBlocks) {
  rux::LinkStore store;
  rux::ListRecord a, b;
  for (int32_t e = 0; e < 200; ++e) store.Append(a, e);
  const size_t freeWhenLong = store.FreeBytes();
  for (int32_t e = 0; e < 197; ++e) store.Erase(a, e);
  EXPECT_EQ(Entries(store, a), (List{197, 198, 199}));
  const auto capacity = [](uint32_t n) { return 4 * static_cast<size_t>(rux::LinkStore::Capacity(rux::LinkStore::ClassOf(n))); };
  EXPECT_EQ(store.FreeBytes(), freeWhenLong + capacity(200) - capacity(3));
  const size_t held = store.BytesHeld();
  for (int32_t e = 0; e < 200; ++e) store.Append(b, e);
  EXPECT_EQ(store.BytesHeld(), held);
  for (int32_t e = 0; e < 200; ++e) ASSERT_EQ(store.Entries(b)[e], e);
  EXPECT_EQ(Entries(store, a), (List{197, 198, 199}));
}

// A class without free blocks of its own cuts its blocks from larger free
// ones: the blocks a long list left behind hold many short lists before the
// store holds a byte more, and every list keeps its own entries.
TEST(LinkStore, ShortListsAreCutFromLargerFreeBlocks) {
  rux::LinkStore store;
  rux::ListRecord hub;
  for (int32_t e = 0; e < 300; ++e) store.Append(hub, e);
  for (int32_t e = 0; e < 300; ++e) store.Erase(hub, e);
  const size_t held = store.BytesHeld(), freeEntries = store.FreeBytes() / 4;
  // Lists of 1 to 8 entries, until their blocks fill three quarters of the
  // free entries.
  std::vector<rux::ListRecord> nodes;
  nodes.reserve(freeEntries);
  std::vector<List> plain;
  for (size_t inBlocks = 0, v = 0;; ++v) {
    const int32_t length = static_cast<int32_t>(v % 8) + 1;
    const size_t capacity = static_cast<size_t>(rux::LinkStore::Capacity(rux::LinkStore::ClassOf(length)));
    if (4 * (inBlocks + capacity) > 3 * freeEntries) break;
    inBlocks += capacity;
    nodes.emplace_back();
    plain.emplace_back();
    for (int32_t e = 0; e < length; ++e) {
      store.Append(nodes.back(), static_cast<int32_t>(v) * 10 + e);
      plain.back().push_back(static_cast<int32_t>(v) * 10 + e);
    }
  }
  ASSERT_GT(nodes.size(), 100u);
  EXPECT_EQ(store.BytesHeld(), held);
  for (int32_t e = 0; e < 300; ++e) store.Append(hub, e);
  for (int32_t e = 0; e < 300; ++e) ASSERT_EQ(store.Entries(hub)[e], e);
  for (size_t v = 0; v < nodes.size(); ++v) ASSERT_EQ(Entries(store, nodes[v]), plain[v]) << v;
}

// The class of a list is the smallest that holds it: at each capacity and
// one entry past it, and beyond the table of short lengths.
TEST(LinkStore, ClassOfIsTheSmallestClassThatHolds) {
  for (uint8_t c = 0; c < 120; ++c) {
    const uint32_t cap = static_cast<uint32_t>(rux::LinkStore::Capacity(c));
    ASSERT_EQ(rux::LinkStore::ClassOf(cap), c) << cap;
    ASSERT_EQ(rux::LinkStore::ClassOf(cap + 1), c + 1) << cap;
  }
  EXPECT_EQ(rux::LinkStore::ClassOf(1), 0);
}

TEST(LinkStore, EmptiedListsGiveTheirBlocksBack) {
  rux::LinkStore store;
  std::vector<rux::ListRecord> nodes(1000);
  size_t heldAfterFirstRound = 0;
  for (int round = 0; round < 5; ++round) {
    for (auto& x : nodes)
      for (int32_t b = 0; b < 40; ++b) store.Append(x, b);
    for (auto& x : nodes)
      for (int32_t b = 0; b < 40; ++b) store.Erase(x, b);
    if (round == 0) heldAfterFirstRound = store.BytesHeld();
  }
  // Later rounds fill the same blocks again.
  EXPECT_EQ(store.BytesHeld(), heldAfterFirstRound);
  // 40 entries of 4 bytes per node, and what the blocks of the smaller
  // classes on the way held, stay within a small multiple.
  EXPECT_LT(store.BytesHeld(), 1000u * 40 * 4 * 4);
}

TEST(LinkStore, ListLargerThanAChunkKeepsItsEntries) {
  rux::LinkStore store;
  rux::ListRecord hub, other;
  const int32_t n = 600000;
  for (int32_t b = 0; b < n; ++b) {
    store.Append(hub, b);
    if (b % 1000 == 0) store.Append(other, -b);
  }
  store.Erase(hub, 0);
  store.Erase(hub, n / 2);
  ASSERT_EQ(hub.ListSize, static_cast<uint32_t>(n - 2));
  EXPECT_EQ(store.Entries(hub)[0], 1);
  EXPECT_EQ(store.Entries(hub)[n / 2 - 1], n / 2 + 1);
  EXPECT_EQ(store.Entries(hub)[n - 3], n - 1);
  ASSERT_EQ(other.ListSize, static_cast<uint32_t>(n / 1000));
  for (int32_t i = 0; i < n / 1000; ++i) ASSERT_EQ(store.Entries(other)[i], -1000 * i);
}

// The state's primitives on the store: both ends, order kept on removal, a
// node without links holds no block.
TEST(LinkStore, AddAndRemoveLinkKeepBothEndsInOrder) {
  rux::NetworkState S = rux::CreateNetworkState(6, 1, 1);
  for (int32_t b : {2, 1, 3, 4}) rux::AddLink(S, 0, b);  // node 0: [2, 1, 3, 4]
  EXPECT_TRUE(rux::HasLink(S, 0, 3) && rux::HasLink(S, 3, 0));
  EXPECT_FALSE(rux::HasLink(S, 1, 2));
  rux::RemoveLink(S, 0, 1);
  EXPECT_EQ(rux::LinksOf(S, 0).ToVector(), (List{2, 3, 4}));
  EXPECT_EQ(rux::ListOf(std::as_const(S), 1).ListBlock, 0u);
  EXPECT_FALSE(rux::HasLink(S, 1, 0));
  rux::AddLink(S, 1, 5);
  EXPECT_EQ(rux::LinksOf(S, 1).ToVector(), List{5});
  EXPECT_EQ(rux::LinksOf(S, 5).ToVector(), List{1});
}

// A world's member list grows by about a sixteenth (by four members up to
// 16), not by doubling: the ids and both columns beside them keep their
// entries, in order, through the heap's blocks (where each growth moves the
// columns up inside the block) and into blocks of its own whose columns
// start on a cache line; a moved list keeps them, and so does the list
// records column kept alone.
TEST(MemberArray, GrowsByClassesAndKeepsItsEntries) {
  rux::MemberArray a;
  rux::MemberColumn<int32_t> degrees;
  rux::MemberColumn<rux::ListRecord> lists;
  auto listOf = [](int32_t v) {
    rux::ListRecord x;
    x.ListBlock = static_cast<uint32_t>(7 * v);
    x.ListSize = static_cast<uint32_t>(v);
    x.PickFlag = v % 2;
    return x;
  };
  auto expectEntries = [&](const rux::MemberArray& ids, int32_t count) {
    for (int32_t v = 0; v < count; ++v) {
      ASSERT_EQ(ids[v], 3 * v) << v;
      ASSERT_EQ(degrees[v], 5 * v) << v;
      ASSERT_EQ(lists[v].ListBlock, static_cast<uint32_t>(7 * v)) << v;
      ASSERT_EQ(lists[v].ListSize, static_cast<uint32_t>(v)) << v;
      ASSERT_EQ(lists[v].PickFlag, static_cast<uint32_t>(v % 2)) << v;
    }
  };
  for (int32_t v = 0; v < 5000; ++v) {
    a.Append(3 * v, 5 * v, listOf(v), degrees, lists);
    if (a.size() > rux::MemberArray::kFinestStep) {
      ASSERT_GE(a.capacity(), a.size()) << v;
      ASSERT_LE(a.capacity(), a.size() + a.size() / 16) << v;
    } else {
      ASSERT_EQ(a.capacity() % 4, 0u) << v;
      ASSERT_GE(a.capacity(), a.size()) << v;
      ASSERT_LT(a.capacity(), a.size() + 4) << v;
    }
    if (a.size() > rux::MemberArray::kLongestInHeap) {
      ASSERT_EQ(reinterpret_cast<uintptr_t>(a.data()) % 64, 0u) << v;
      ASSERT_EQ(reinterpret_cast<uintptr_t>(degrees.data()) % 64, 0u) << v;
    }
    // Every size up to a few classes past the heap's, then now and then.
    if (v < 400 || v % 997 == 0) expectEntries(a, v + 1);
  }
  rux::MemberArray b = std::move(a);
  EXPECT_TRUE(a.empty());
  ASSERT_EQ(b.size(), 5000u);
  expectEntries(b, 5000);
  EXPECT_EQ(b.back(), 3 * 4999);
  for (const int32_t count : {1, 100, 229, 230, 5000}) {
    rux::MemberArray c;
    for (int32_t v = 0; v < count; ++v) c.Append(3 * v, 5 * v, listOf(v), degrees, lists);
    c.KeepListsOnly(degrees, lists);
    EXPECT_TRUE(c.empty());
    for (int32_t v = 0; v < count; ++v) ASSERT_EQ(lists[v].ListBlock, static_cast<uint32_t>(7 * v)) << count;
  }
}

// The big arrays' storage: small and large blocks keep the alignment their
// type asks for, a large one (on Linux a trimmed 2 MB-aligned mapping) holds
// its whole length, and a request beyond any address space is refused.
TEST(LargeBlocks, AlignedWritableAndRefusedWhenTooLarge) {
  for (const size_t count : {size_t{3}, size_t{100000}, size_t{300001}}) {
    std::vector<rux::NodeRecord, rux::LargeBlockAllocator<rux::NodeRecord>> nodes(count);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(nodes.data()) % alignof(rux::NodeRecord), 0u) << count;
#ifdef __linux__
    if (count * sizeof(rux::NodeRecord) >= (size_t{2} << 20)) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(nodes.data()) % (size_t{2} << 20), 0u) << count;
    }
#endif
    EXPECT_EQ(nodes.front().World, -1);
    EXPECT_EQ(nodes.back().World, -1);
    for (size_t i = 0; i < count; ++i) nodes[i].Position = static_cast<int32_t>(i);
    EXPECT_EQ(nodes.back().Position, static_cast<int32_t>(count - 1));
  }
  EXPECT_THROW(rux::AllocateLarge(SIZE_MAX / 2, 16), std::bad_alloc);
  EXPECT_THROW(rux::AllocateLarge(SIZE_MAX - 1024, 16), std::bad_alloc);
}

// Link tests between two hubs: the shorter list is searched, with the other
// end at every place of it (in the groups of 16 compared together and in the
// entries after them), and for ends that are absent.
TEST(LinkStore, LinkTestsBetweenHubsFindEveryPlace) {
  for (int32_t size : {15, 16, 17, 32, 47, 48, 100}) {
    const int32_t n = 2 * size + 10;
    for (int32_t place = 0; place < size; ++place) {
      rux::NetworkState S = rux::CreateNetworkState(n, 1, 1);
      // Hub 0 links size - 1 others and hub 1 at place; hub 1 has more.
      for (int32_t i = 0, next = 2; i < size; ++i) rux::AddLink(S, 0, i == place ? 1 : next++);
      for (int32_t b = size + 1; b < n; ++b) rux::AddLink(S, 1, b);
      ASSERT_TRUE(rux::HasLink(S, 0, 1) && rux::HasLink(S, 1, 0)) << size << " " << place;
      rux::RemoveLink(S, 0, 1);
      rux::AddLink(S, 0, n - 1);  // hub 0's list keeps its length
      ASSERT_FALSE(rux::HasLink(S, 0, 1) || rux::HasLink(S, 1, 0)) << size << " " << place;
    }
  }
}

}  // namespace
