#include "core/foundation/DiagnoseTraceCond.h"

#include "core/foundation/TCondTree.h"

namespace Obd2Core {

namespace {
// Destroying a trace node returns the whole node to zero: relation and counts as well.
using Tree = TCondTree<tagDiagnoseTraceCond_t, kDiagnoseTraceCondLeafSize, true>;
} // namespace

void DestroyDiagnoseTraceCond(tagDiagnoseTraceCond_t* node)
{
    Tree::Destroy(node);
}

void CopyDiagnoseTraceCond(const tagDiagnoseTraceCond_t* src, tagDiagnoseTraceCond_t* dst)
{
    Tree::Copy(src, dst);
}

int IsSameDiagnoseTraceCond(const tagDiagnoseTraceCond_t* a, const tagDiagnoseTraceCond_t* b)
{
    return Tree::IsSame(a, b);
}

} // namespace Obd2Core
