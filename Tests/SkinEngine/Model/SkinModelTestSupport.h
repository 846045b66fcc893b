#pragma once

#include "Orvak/Core/CEventProvider.h"
#include "Orvak/Core/TArgEventProvider.h"
#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/DataModel/ICollection.h"
#include "Orvak/DataModel/IDisconnectAndPause.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"

#include <string>
#include <vector>

namespace OrvakTest
{
// The messages of a log, in order, as "<kind>:<text>".
std::vector<std::string> MessagesOf(const Orvak::CoreUtilities::CMemMessageLog& log);

// A writable param with a described range and a value.
void Describe(Orvak::DataModel::Objects::CCaptureParam& param, const char* name, float min, float max,
              float defaultValue);

// Counts what the model does to it: disconnections, pauses and its own destruction.
class CFakeLink : public Orvak::DataModel::IDisconnectAndPause
{
public:
    explicit CFakeLink(int* deletions = nullptr) : m_deletions(deletions) {}
    ~CFakeLink() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }
    void Disconnect() override { ++disconnects; }
    void SetPaused(bool paused) override { pauses.push_back(paused); }

    int disconnects = 0;
    std::vector<bool> pauses;

private:
    int* m_deletions;
};

// A collection with a settable count and nothing behind it.
class CFakeCollection : public Orvak::DataModel::ICollection
{
public:
    explicit CFakeCollection(int count = 0, int* deletions = nullptr) : m_count(count), m_deletions(deletions) {}
    ~CFakeCollection() override
    {
        if (m_deletions != nullptr)
            ++*m_deletions;
    }
    [[nodiscard]] int GetCount() const override { return m_count; }
    void SetCount(int count) override
    {
        m_countChanging.Notify(count);
        m_count = count;
        ++setCounts;
        m_countChanged.Notify();
    }
    void Disconnect() override { ++disconnects; }
    Orvak::Core::TIArgEventProvider<int>& GetCountChangingEventProvider() override { return m_countChanging; }
    Orvak::Core::IEventProvider& GetCountChangedEventProvider() override { return m_countChanged; }

    int disconnects = 0;
    int setCounts = 0;

private:
    int m_count;
    int* m_deletions;
    Orvak::Core::TArgEventProvider<int> m_countChanging;
    Orvak::Core::CEventProvider m_countChanged;
};

// A param that counts its destruction.
class CCountedParam : public Orvak::DataModel::Objects::CCaptureParam
{
public:
    explicit CCountedParam(int* deletions) : m_deletions(deletions) {}
    ~CCountedParam() override { ++*m_deletions; }

private:
    int* m_deletions;
};
} // namespace OrvakTest

#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/ISerialize.h"

#include "Platform/Foundation/DocumentOpener.h"
#include "Orvak/SkinEngine/Model/ISkinDynamicObjectsDictionary.h"

#include <functional>
#include <set>

namespace OrvakTest
{
// Starts the object factory with the foundation's and the function objects' classes, once per process.
void StartFunctionClasses();

// A nested object read or written by a lambda, to look into saved state or to craft a damaged one.
class CStreamReader : public Orvak::Serialization::IDeSerialize
{
public:
    using Read = std::function<bool(const Orvak::Serialization::IReadDataStream&)>;
    explicit CStreamReader(Read read) : m_read(std::move(read)) {}
    bool DeSerialize(const Orvak::Serialization::IReadDataStream& stream) override { return m_read(stream); }

private:
    Read m_read;
};

class CStreamWriter : public Orvak::Serialization::ISerialize
{
public:
    using Write = std::function<bool(Orvak::Serialization::IWriteDataStream&)>;
    explicit CStreamWriter(Write write) : m_write(std::move(write)) {}
    bool Serialize(Orvak::Serialization::IWriteDataStream& stream) const override { return m_write(stream); }

private:
    Write m_write;
};
} // namespace OrvakTest

namespace OrvakTest
{
// The identifiers a dictionary holds.
std::set<std::string> IdsOf(const Orvak::SkinEngine::ISkinDynamicObjectsDictionary& dictionary);

// Records what would have been opened; nothing is launched.
class CRecordingOpener : public Platform::Foundation::IDocumentOpener
{
public:
    bool Open(const char* target) override
    {
        opened.emplace_back(target);
        return true;
    }
    std::vector<std::string> opened;
};
} // namespace OrvakTest
