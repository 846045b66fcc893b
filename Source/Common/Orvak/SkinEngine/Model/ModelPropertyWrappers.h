#pragma once

#include "Orvak/Containers/ICount.h"
#include "Orvak/Core/IEnable.h"
#include "Orvak/Core/IRefreshTime.h"
#include "Orvak/DataModel/IReverse.h"
#include "Orvak/DataModel/TCaptureValueWrapper.h"

namespace Orvak::DataModel::Objects
{
class CCaptureParamConnection;
class CCaptureParamLink;
class CCaptureSurfaceFromCurveOverTime;
class CCurveFromParamOverTime;
} // namespace Orvak::DataModel::Objects

namespace Orvak::SkinEngine
{
class CSkinCollection;
}

// The parameters that show one property of a model object (a link's enabled flag, a recorder's paused
// state, a collection's count...) to skins, read through the object's getter and written through its
// setter.
namespace Orvak::SkinEngine
{
template <class Object, class V>
using TModelPropertyWrapper = DataModel::TCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo,
                                                              DataModel::Objects::CParamInfo, V, V, Core::CEventProvider>;
template <class Object, class V>
using TConstModelPropertyWrapper =
    DataModel::TConstCaptureValueWrapper<Object, DataModel::Objects::IConstParamInfo, DataModel::Objects::CParamInfo, V,
                                         Core::CEventProvider>;

using CEnabledWrapper = TModelPropertyWrapper<Core::IEnable, bool>;
using CConstEnabledWrapper = TConstModelPropertyWrapper<Core::IConstEnable, bool>;
using CReverseWrapper = TModelPropertyWrapper<DataModel::IReverse, bool>;
using CRefreshTimeWrapper = TModelPropertyWrapper<Core::IRefreshTime, int>;
// A collection's count as it was set last: one that waits for the change under way to end included.
using CCountWrapper = TModelPropertyWrapper<CSkinCollection, int>;
using CConstCountWrapper = TConstModelPropertyWrapper<Containers::IConstCount, int>;
using CParamLinkModeWrapper = TModelPropertyWrapper<DataModel::Objects::CCaptureParamLink, bool>;
using CParamConnectionModeWrapper = TModelPropertyWrapper<DataModel::Objects::CCaptureParamConnection, bool>;
using CCurveRecorderPausedWrapper = TModelPropertyWrapper<DataModel::Objects::CCurveFromParamOverTime, bool>;
using CSurfaceRecorderPausedWrapper = TModelPropertyWrapper<DataModel::Objects::CCaptureSurfaceFromCurveOverTime, bool>;
} // namespace Orvak::SkinEngine
