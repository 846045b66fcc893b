#pragma once

// The names under which dynamic objects file their members: each is the GUID of the interface that
// the member provides, and a member filed under one holds exactly that interface. The texts are shared
// with every builder and reader of dynamic objects, so they never change.
namespace Orvak::Runtime::MemberNames
{
// Core::IRefreshTime
constexpr const char* kRefreshTime = "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}";
// DataModel::Objects::IConstAction
constexpr const char* kConstAction = "{4C631B07-8FDD-4987-9124-736B79C0F3E0}";
// DataModel::Objects::IConstParamInfo
constexpr const char* kConstParamInfo = "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}";

// The writable model objects: DataModel::TICaptureObject of a parameter (float, IConstParamInfo), a curve
// (IFunction const&, IConstCurveInfo), a surface (IBinaryFunction const&, IConstSurfaceInfo) and a string
// (char const*, IConstStringInfo).
constexpr const char* kParameter = "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}";
constexpr const char* kCurve = "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}";
constexpr const char* kSurface = "{98B642F9-935C-4f63-94FD-66A23E6E11B2}";
constexpr const char* kString = "{1D41C51D-D802-4836-BFC9-14D33EDE6974}";

// The read-only model objects: DataModel::TIConstCaptureObject of the same four kinds.
constexpr const char* kConstParameter = "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";
constexpr const char* kConstCurve = "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}";
constexpr const char* kConstSurface = "{72BCFC64-1048-4321-BA13-3A56808BD2F3}";
constexpr const char* kConstString = "{30196F3F-B5D5-4571-930A-83D3F0E32D16}";

// Core::IValueChangedEventProvider
constexpr const char* kValueChangedEventProvider = "{DC3A7CEB-F679-4717-9E05-43AA308C0208}";
// DataModel::IConstCollection, the read side of a skin collection
constexpr const char* kConstCollection = "{678763D0-382C-4946-A1B9-5F13ACD72127}";
// DataModel::ICollection, a writable skin collection
constexpr const char* kCollection = "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}";
} // namespace Orvak::Runtime::MemberNames
