#include "core/foundation/WarningCond.h"

#include "core/foundation/TCondTree.h"

namespace Obd2Core {

namespace {
// Destroying a warning node keeps relation and counts; only the arrays are gone.
using Tree = TCondTree<tagWarningCond_t, kWarningCondLeafSize, false>;
} // namespace

void DestroyWarningCond(tagWarningCond_t* node)
{
    Tree::Destroy(node);
}

void CopyWarningCond(const tagWarningCond_t* src, tagWarningCond_t* dst)
{
    Tree::Copy(src, dst);
}

int IsSameWarningCond(const tagWarningCond_t* a, const tagWarningCond_t* b)
{
    return Tree::IsSame(a, b);
}

} // namespace Obd2Core
