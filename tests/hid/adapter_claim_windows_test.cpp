#include "hid/adapter_claim_windows.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace trimwerk::hid {
namespace {

// Paths no real device has, and no other test run on this machine uses at the same time: the
// claims are machine-wide.
std::string testPath(const char* name) {
  return "\\\\?\\hid#trimwerk-claim-test-" + std::to_string(GetCurrentProcessId()) + "#" + name;
}

std::optional<AdapterClaim> take(const std::string& path) {
  AdapterClaimResult result = claimAdapter(path);
  if (auto* claim = std::get_if<AdapterClaim>(&result))
    return std::move(*claim);
  return std::nullopt;
}

bool inUse(const std::string& path) {
  return std::holds_alternative<AdapterInUse>(claimAdapter(path));
}

TEST(AdapterClaim, IsHeldUntilGivenBackAlsoWithinOneProgram) {
  const std::string path = testPath("a");
  {
    std::optional<AdapterClaim> first = take(path);
    ASSERT_TRUE(first.has_value());
    // As with the Linux lock, a second open in the same program finds the adapter busy.
    EXPECT_TRUE(inUse(path));
    EXPECT_TRUE(inUse(path)) << "a refused claim must not change the holder's";
  }
  EXPECT_TRUE(take(path).has_value()) << "the claim was not given back";
}

TEST(AdapterClaim, DevicesAreClaimedEachOnItsOwn) {
  const std::string a = testPath("a");
  const std::string b = testPath("b");
  std::optional<AdapterClaim> first = take(a);
  ASSERT_TRUE(first.has_value());
  std::optional<AdapterClaim> second = take(b);
  EXPECT_TRUE(second.has_value());
}

TEST(AdapterClaim, AMovedClaimStaysHeldUntilItsLastOwnerEnds) {
  const std::string path = testPath("moved");
  std::optional<AdapterClaim> first = take(path);
  ASSERT_TRUE(first.has_value());
  {
    AdapterClaim moved = std::move(*first);
    first.reset();  // the moved-from claim gives nothing back
    EXPECT_TRUE(inUse(path));
  }
  EXPECT_FALSE(inUse(path));
}

TEST(AdapterClaim, NamesAreGlobalAndFitAKernelObjectName) {
  // FNV-1a 64 of "" and of "a", the hash's published test values.
  EXPECT_EQ(adapterClaimName(""), L"Global\\trimwerk-adapter-cbf29ce484222325");
  EXPECT_EQ(adapterClaimName("a"), L"Global\\trimwerk-adapter-af63dc4c8601ec8c");

  const std::string longPath = "\\\\?\\hid#{00001124-0000-1000-8000-00805f9b34fb}_vid&000205ac" +
                               std::string(400, 'x') + "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  const std::wstring name = adapterClaimName(longPath);
  EXPECT_LT(name.size(), static_cast<std::size_t>(MAX_PATH));
  EXPECT_EQ(name.find(L'\\', 7), std::wstring::npos) << "only the namespace ends in a backslash";
  EXPECT_NE(adapterClaimName(testPath("a")), adapterClaimName(testPath("b")));
}

}  // namespace
}  // namespace trimwerk::hid
