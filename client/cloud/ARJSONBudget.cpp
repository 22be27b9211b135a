/*
 * Keeps the expectation and the decode budget in force on the current thread. Each scope object
 * installs itself through a thread-local pointer and restores the outer one when destroyed, so
 * scopes must end in reverse order on the thread that opened them. The charging functions work on
 * the innermost budget alone.
 */
#include "client/cloud/ARJSONBudget.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
thread_local const ARJSONExpect* g_expect = nullptr;
thread_local ARJSONDecodeBudget* g_budget = nullptr;

[[noreturn]] void Refuse(const char* what, const char* kind, size_t bound) {
  throw std::length_error(std::string(what) + ": the answer makes more " + kind + " than its budget of " +
                          std::to_string(bound));
}
}  // namespace

ARJSONExpectScope::ARJSONExpectScope(const ARJSONExpect& expect) : m_expect(expect), m_outer(g_expect) {
  // Looking one level out is enough, because the outer scope has already merged its own outer.
  // Any() inside Object(20) becomes an object with at most 20 items.
  if (m_outer != nullptr) {
    if (m_expect.shape == ARJSONExpect::Shape::kAny) m_expect.shape = m_outer->shape;
    m_expect.maxItems = std::min(m_expect.maxItems, m_outer->maxItems);
  }
  g_expect = &m_expect;
}

ARJSONExpectScope::~ARJSONExpectScope() { g_expect = m_outer; }

const ARJSONExpect* ARJSONExpectScope::Current() { return g_expect; }

ARJSONDecodeBudget::ARJSONDecodeBudget(size_t valuesLeft, size_t modelsLeft, size_t pageItems)
    : m_valuesLeft(valuesLeft), m_modelsLeft(modelsLeft), m_pageItems(pageItems), m_outer(g_budget) {
  g_budget = this;
}

ARJSONDecodeBudget::~ARJSONDecodeBudget() { g_budget = m_outer; }

void ARJSONDecodeBudget::ChargeModels(size_t n, const char* what) {
  ARJSONDecodeBudget* b = g_budget;
  if (b == nullptr) return;
  // Comparing before subtracting keeps the unsigned count from wrapping; the message names the
  // full budget, not the remainder.
  if (n > b->m_modelsLeft) Refuse(what, "models", kARJSONMaxModels);
  b->m_modelsLeft -= n;
}

void ARJSONDecodeBudget::ChargeCopy(const nlohmann::json& value, const char* what) {
  ARJSONDecodeBudget* b = g_budget;
  if (b == nullptr) return;
  // Walks the value without recursion, stopping as soon as the budget is spent.
  std::vector<const nlohmann::json*> stack{&value};
  while (!stack.empty()) {
    const nlohmann::json* v = stack.back();
    stack.pop_back();
    if (b->m_valuesLeft == 0) Refuse(what, "values", kARJSONMaxValues);
    // Containers cost one value too, so [1, 2] costs three.
    --b->m_valuesLeft;
    if (v->is_structured()) {
      for (const auto& child : *v) stack.push_back(&child);
    }
  }
}

size_t ARJSONDecodeBudget::PageItems() {
  return g_budget != nullptr ? g_budget->m_pageItems : std::numeric_limits<size_t>::max();
}
