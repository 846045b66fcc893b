#include "Orvak/DataModel/CLinkWrite.h"

namespace Orvak::DataModel
{
namespace
{
thread_local int t_linkWrites = 0;
} // namespace

CLinkWrite::CLinkWrite()
{
    ++t_linkWrites;
}

CLinkWrite::~CLinkWrite()
{
    --t_linkWrites;
}

bool CLinkWrite::IsUnderWay()
{
    return t_linkWrites > 0;
}
} // namespace Orvak::DataModel
