// libFuzzer target over the MODEL reader (built with ORVAK_FUZZ=ON and clang).
//
// The input is a model file, read with its pre-parse into a fresh model; the model's state is then saved,
// read back and applied, and the model destroyed. Besides crashes, leaks, hangs and sanitizer findings, it
// checks that a saved state reads back whole.
//
//   fuzz_model -dict=Tests/Fuzz/model.dict -max_len=4096 -max_total_time=300 corpus/ Tests/Fuzz/corpus/model

#include "Orvak/CoreUtilities/CMemMessageLog.h"
#include "Orvak/Math/MathLoadTimeRows.h"
#include "Orvak/Runtime/ModuleStartup.h"
#include "Orvak/Serialization/CMemDataObject.h"
#include "Orvak/Serialization/FoundationLoadTimeRows.h"
#include "Orvak/SkinEngine/Model/CSkinModel.h"
#include "Orvak/SkinEngine/Model/ModelLoading.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct SFixture
{
    SFixture()
        : startup({Orvak::Serialization::GetFoundationLoadTimeRows(), Orvak::Math::GetMathLoadTimeRows()})
    {
        // Keeps the XML library started between inputs.
        xercesc::XMLPlatformUtils::Initialize();
        char pattern[] = "/tmp/orvak-fuzz-model-XXXXXX";
        Require(mkdtemp(pattern) != nullptr);
        folder = pattern;
        input = folder + "/model.xml";
    }

    ~SFixture() { std::filesystem::remove_all(folder); }

    void Write(const uint8_t* data, size_t size) const
    {
        FILE* file = std::fopen(input.c_str(), "wb");
        Require(file != nullptr);
        Require(std::fwrite(data, 1, size, file) == size);
        Require(std::fclose(file) == 0);
    }

    Orvak::Runtime::CModuleStartup startup;
    std::string folder;
    std::string input;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SFixture fixture;
    fixture.Write(data, size);

    Orvak::CoreUtilities::CMemMessageLog log;
    Orvak::SkinEngine::CSkinModel model(nullptr, nullptr, &log);
    Orvak::SkinEngine::LoadModelFile(fixture.input.c_str(), model, &log);

    // What a model saves, it reads back.
    Orvak::Serialization::CMemDataObject saved;
    Require(model.Serialize(saved));
    Require(model.DeSerialize(saved));
    model.Clear();
    model.Reset();
    return 0;
}
