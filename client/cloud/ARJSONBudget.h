// ARJSONBudget.h - what one answer may cost, and what the caller expects of
// it. Every bound here is enforced before what it bounds is made: the value
// budget while the text is parsed (no tree exists yet), the model budget and
// the expected shape before a model is built from the tree.
//
// Why these numbers. The answer body is capped at 16 MiB
// (platform/http/CHttpSettings.h); within it a bound on one list is
// multiplied by the lists around it, so each answer gets one budget:
//
//  - The largest honest answer is the user's own unit list: at most
//    kDEZUVNetMaxMyUnits = 50,000 units of 12 properties each, 13 values a
//    unit with its object, 650,000 values. Every other answer is one page
//    the client asks for (at most the count the caller wants, each record
//    a few dozen values) or one record with its bounded lists (a provider:
//    1 + 32 hotlines + 256 staff; a logon: 256 vehicles) - a few thousand
//    values. kARJSONMaxValues = 2^20 = 1,048,576 keeps a 60 % margin over
//    the unit list. The parsed tree costs at most ~100 bytes a value (an
//    object member: a map node, its key and the value), ~100 MB at the
//    budget; bench_cloud_answers measures 78 MB for 2^20 values and 89 MB
//    for the 50,000-unit list at the cap, read into models.
//    (The 5-million-staff provider of DEZUVNetGroupEntriesTest is 5,000,002
//    values: it was, and is, refused - now while it is parsed.)
//  - Models: the unit list is again the largest honest list of models
//    (50,000); kARJSONMaxModels = 65,536 models bound what the tree is made
//    into (65,536 vehicle models of a logon array read with no expectation:
//    121 MB with the tree, in bench_cloud_answers).
//  - JSON kept as it came (a property of nlohmann::json, a page without an
//    item class) is a copy of part of the tree: it is charged against what
//    is left of the same value budget.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

// Every JSON value of one answer (array elements, object members and
// scalars alike): past it the answer is refused while it is parsed.
inline constexpr size_t kARJSONMaxValues = size_t{1} << 20;
// Every model made from one answer, nested ones included.
inline constexpr size_t kARJSONMaxModels = 65536;

// The shape a call expects of its answer, set by the service that makes the
// call. An answer of the other shape is refused (never a success); a list is
// cut to maxItems before its items are made: the items of a top-level array,
// or the "i" of a page.
struct ARJSONExpect {
  enum class Shape { kAny, kObject, kArray };
  Shape shape = Shape::kAny;
  size_t maxItems = std::numeric_limits<size_t>::max();

  static ARJSONExpect Any() { return {}; }
  // One object; a page's items cut to pageItems.
  static ARJSONExpect Object(size_t pageItems = std::numeric_limits<size_t>::max()) {
    return {Shape::kObject, pageItems};
  }
  // A page of limit items asked for (a negative limit asks for none).
  static ARJSONExpect Page(int64_t limit) { return Object(limit > 0 ? static_cast<size_t>(limit) : 0); }
  // An array of at most maxItems items used.
  static ARJSONExpect Array(size_t maxItems = std::numeric_limits<size_t>::max()) {
    return {Shape::kArray, maxItems};
  }
};

// The expectation of the JSON calls made on this thread while it lives
// (the request operation takes it when it is made). Scopes nest: an inner
// one's shape wins unless it is kAny, and the smaller count wins.
class ARJSONExpectScope {
 public:
  explicit ARJSONExpectScope(const ARJSONExpect& expect);
  ~ARJSONExpectScope();
  ARJSONExpectScope(const ARJSONExpectScope&) = delete;
  ARJSONExpectScope& operator=(const ARJSONExpectScope&) = delete;
  // The expectation in force, null outside every scope.
  static const ARJSONExpect* Current();

 private:
  ARJSONExpect m_expect;
  const ARJSONExpect* m_outer;
};

// What is left to spend while one answer's models are made. Outside a
// decoding (a model read from an archive or made by hand) there is no
// budget and nothing is charged.
class ARJSONDecodeBudget {
 public:
  ARJSONDecodeBudget(size_t valuesLeft, size_t modelsLeft, size_t pageItems);
  ~ARJSONDecodeBudget();
  ARJSONDecodeBudget(const ARJSONDecodeBudget&) = delete;
  ARJSONDecodeBudget& operator=(const ARJSONDecodeBudget&) = delete;

  // Charges n models about to be made; throws std::length_error past the budget.
  static void ChargeModels(size_t n, const char* what);
  // Charges the values of JSON about to be copied as it came; throws
  // std::length_error past the budget.
  static void ChargeCopy(const nlohmann::json& value, const char* what);
  // The most items of a page to make (all outside a decoding).
  static size_t PageItems();

 private:
  size_t m_valuesLeft;
  size_t m_modelsLeft;
  size_t m_pageItems;
  ARJSONDecodeBudget* m_outer;
};
