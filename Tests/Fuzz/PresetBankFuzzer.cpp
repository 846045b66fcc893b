// libFuzzer target over a factory preset bank ("factory.presets") as an instance loads it from its
// data folder: the file is read, the bank counted, every preset named and applied to a state reader
// that reads what a plug-in state holds.
//
// Besides crashes, leaks, hangs and sanitizer findings, it checks that the bank never holds more
// presets than its bound, nor more than the walk over the document's objects can reach, that every
// name is a text, and that the bank's document, read a preset at a time, refuses what the whole
// document's reader refuses and gives the same presets with the same names.
//
//   fuzz_preset_bank -dict=Tests/Fuzz/preset.dict -max_len=65536 -max_total_time=300
//       new-units/ Tests/Fuzz/corpus/preset

#include "Orvak/Audio/Plugin/CAudioPluginXMLPresets.h"
#include "Orvak/Audio/Plugin/IPresetBankOwner.h"
#include "Orvak/Core/TDynamicVector.h"
#include "Orvak/Serialization/CListReadGuard.h"
#include "Orvak/Serialization/CXmlDataObject.h"
#include "Orvak/Serialization/CXmlListDocument.h"
#include "Orvak/Serialization/IDeSerialize.h"
#include "Orvak/Serialization/IReadDataStream.h"
#include "Orvak/Serialization/TVectorSerializer.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
using Orvak::Serialization::CXmlBaseDataObject;
using Orvak::Serialization::CXmlDataObject;
using Orvak::Serialization::IReadDataStream;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

using CValues = Orvak::Core::TDynamicVector<float, Orvak::Core::CStepGrowthStrategy, Orvak::Core::TMemoryCopier>;

// Reads what a saved plug-in state holds: scalars, a text, data and nested lists.
class CStateReader final : public Orvak::Serialization::IDeSerialize
{
public:
    bool DeSerialize(const IReadDataStream& stream) override
    {
        int version = 0;
        double value = 0.0;
        bool flag = false;
        char* name = nullptr;
        void* data = nullptr;
        int size = 0;
        bool result = stream.ReadInt("version", version);
        result = stream.ReadDouble("Attack", value) && result;
        result = stream.ReadBool("MIDIInputDefault", flag) && result;
        if (stream.ReadString("progName", name))
            delete[] name;
        if (stream.ReadData("guiData", data, size))
            delete[] static_cast<char*>(data);
        CValues values;
        Orvak::Serialization::TDynamicVectorDeSerializer<CValues> list(&values, "value");
        result = stream.ReadObject("params", list) && result;
        return result;
    }
};

template <class TDocument>
class TBankOwner final : public Orvak::Audio::Plugin::IPresetBankOwner
{
public:
    TDocument document;
    CStateReader reader;

    const IReadDataStream& GetPresetDocument() const override { return document; }
    Orvak::Serialization::IDeSerialize& GetPluginStateReader() override { return reader; }
};

class CWholeDocument final : public CXmlDataObject
{
public:
    CWholeDocument() : CXmlDataObject("Presets", CXmlBaseDataObject::kNamedElements) {}
};

const std::string& InputPath()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/orvak-fuzz-presets-" +
               std::to_string(getpid()) + ".presets";
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = InputPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Require(file != nullptr);
    Require(std::fwrite(data, 1, size, file) == size);
    Require(std::fclose(file) == 0);

    TBankOwner<Orvak::Serialization::CXmlListDocument> owner;
    TBankOwner<CWholeDocument> whole;
    const bool loaded = owner.document.LoadFromFile(path.c_str());
    Require(loaded == whole.document.LoadFromFile(path.c_str()));
    if (loaded)
    {
        Orvak::Audio::Plugin::CAudioPluginXMLPresets bank(owner);
        Orvak::Audio::Plugin::CAudioPluginXMLPresets wholeBank(whole);
        Require(bank.GetCount() == wholeBank.GetCount());
        Require(owner.document.GetItemCount() == whole.document.GetItemCount());
        const int count = bank.GetCount();
        // A walk over missing objects ends after a run of them, so each object present reaches at
        // most that run further.
        const long long reach = (static_cast<long long>(owner.document.GetItemCount()) + 1) *
                                (Orvak::Serialization::CListReadGuard::kMaxMissingItems + 1);
        Require(count >= 0 && count <= Orvak::Audio::Plugin::CAudioPluginXMLPresets::kMaxPresets && count <= reach);
        for (int i = 0; i < count; ++i)
        {
            const char* name = bank.GetItem(i).GetName();
            Require(name != nullptr && std::string(name) == wholeBank.GetItem(i).GetName());
            bank.GetItem(i).Apply();
        }
    }
    std::remove(path.c_str());
    return 0;
}
