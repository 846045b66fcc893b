#include "PlugInLibrary/ConversantConnections.h"
#include "PlugInLibrary/CUnknown.h"
#include "PlugInLibrary/HostFrameworks.h"
#include "PlugInLibrary/PortConnections.h"
#include "Platform/HostInterface/StandInFrameworks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
using Platform::HostInterface::CStandInDAE;
using Platform::HostInterface::SFrameworkCall;

// A component object that says when it goes.
class CCountedObject final : public DOA::CUnknown
{
public:
    // The flag belongs to the test and is set by the destructor, so it can still be read once the
    // object is gone.
    explicit CCountedObject(bool& deleted)
        : m_deleted(deleted)
    {
    }
    ~CCountedObject() override { m_deleted = true; }

private:
    bool& m_deleted;
};
} // namespace

TEST(ComponentObjects, ReferencesAndInterfaces)
{
    const int32_t live = DOA::CUnknown::GetLiveCount();
    bool deleted = false;
    auto* object = new CCountedObject(deleted);
    EXPECT_EQ(DOA::CUnknown::GetLiveCount(), live + 1);

    // Starts as a non-null value so that the refused query can be seen to clear it.
    void* found = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(kPIProcessGroupId, &found), kPINoInterface);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(object->QueryInterface(kPIUnknownId, &found), 0);
    EXPECT_EQ(found, static_cast<DOA::INondelegatingUnknown*>(object));
    // The count is 1 after construction and 2 after the successful query, so this AddRef answers
    // 3. The refused query added nothing.
    EXPECT_EQ(object->AddRef(), 3u) << "the query added one";
    EXPECT_EQ(object->Release(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_FALSE(deleted);
    // The release that reaches 0 deletes the object, so it must not be used after this line.
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(DOA::CUnknown::GetLiveCount(), live);

    // The ids are those of the GUID byte layout: the first three fields least significant byte first.
    const uint8_t processGroup[16] = {0xA0, 0xF6, 0x1F, 0xE0, 0x65, 0x38, 0xD2, 0x11,
                                      0xB4, 0xBE, 0xB8, 0x7E, 0x91, 0x8E, 0x1B, 0x5A};
    EXPECT_EQ(std::memcmp(&kPIProcessGroupId, processGroup, 16), 0);
    EXPECT_FALSE(DOA::IsSameInterface(kPIProcessId, kPIProcess2Id));
}

TEST(PortConnections, TablesKeepTheirPortsApart)
{
    int32_t inputs[2] = {5, 5};
    int32_t outputs[1] = {5};
    // An entry of 0 marks a free port, so a reset has to overwrite the 5s in both tables.
    PortConnections::ResetConnectionTables(inputs, outputs, 2, 1);
    EXPECT_EQ(inputs[1], 0);
    EXPECT_EQ(outputs[0], 0);

    // Ports count from 1: port 2 of two lives in inputs[1], so 0, 3 and -1 all fall outside the
    // table.
    const struct
    {
        int32_t port;
        int32_t answer;
    } invalid[] = {{0, -7106}, {3, -7106}, {-1, -7106}};
    for (const auto& c : invalid)
    {
        EXPECT_EQ(PortConnections::ConnectInput(c.port, 1, inputs, 2), c.answer) << c.port;
        EXPECT_EQ(PortConnections::Disconnect(c.port, inputs, 2), c.answer) << c.port;
        bool flag = true;
        EXPECT_EQ(PortConnections::IsConnected(c.port, &flag, inputs, 2), c.answer) << c.port;
        // This call answers 0 even for an invalid port, so a caller has to look at the flag and
        // not at the answer.
        EXPECT_EQ(PortConnections::IsConnectionFree(c.port, &flag, inputs, 2), 0);
        EXPECT_FALSE(flag) << "an invalid port is never free";
    }

    EXPECT_EQ(PortConnections::Disconnect(2, inputs, 2), -7107) << "nothing to disconnect";
    EXPECT_EQ(PortConnections::ConnectInput(2, 77, inputs, 2), 0);
    // A connected port refuses a second connection and keeps the first one, 77. Outputs refuse
    // with a code of their own, -7101, even when the same connection 9 is offered again.
    EXPECT_EQ(PortConnections::ConnectInput(2, 78, inputs, 2), -7100);
    EXPECT_EQ(inputs[1], 77);
    bool connected = false;
    EXPECT_EQ(PortConnections::IsConnected(2, &connected, inputs, 2), 0);
    EXPECT_TRUE(connected);
    EXPECT_EQ(PortConnections::ConnectInput(2, 0, inputs, 2), 0) << "0 frees the port";
    EXPECT_EQ(inputs[1], 0);
    EXPECT_EQ(PortConnections::ConnectOutput(1, 9, outputs, 1), 0);
    EXPECT_EQ(PortConnections::ConnectOutput(1, 9, outputs, 1), -7101);
    EXPECT_EQ(PortConnections::Disconnect(1, outputs, 1), 0);
    EXPECT_EQ(outputs[0], 0);
    EXPECT_EQ(inputs[0], 0) << "no other entry was touched";
}

TEST(PortConnections, StreamFormats)
{
    char format[12] = {};
    EXPECT_EQ(PortConnections::CheckStreamFormat(format), -7104);
    EXPECT_EQ(PortConnections::GetDefaultStreamFormat(format), 0);
    EXPECT_EQ(PortConnections::CheckStreamFormat(format), 0);
    float rate = 0;
    // The sample rate is a float at byte 8 of the 12-byte format. It is copied with memcpy because
    // a char array need not be aligned for a float.
    std::memcpy(&rate, format + 8, 4);
    EXPECT_EQ(rate, 44100.0f);
    const float zero = 0;
    std::memcpy(format + 8, &zero, 4);
    EXPECT_EQ(PortConnections::CheckStreamFormat(format), -7104);
    // Refilled with the default first, so that the rate is good again and byte 4 is the one field
    // at fault.
    PortConnections::GetDefaultStreamFormat(format);
    format[4] = 3;
    EXPECT_EQ(PortConnections::CheckStreamFormat(format), -7104);
}

namespace
{
// A process record with two inputs, three outputs and an extra input 5; input 2 is connected.
struct STestConversant final : SConversantInfo
{
    STestConversant()
        : SConversantInfo()
    {
        inputCount = 2;
        firstInputPort = 1;
        outputCount = 3;
        firstOutputPort = 1;
        hasExtraInput = 1;
        extraInputPort = 5;
        api = GetConnectionsAPI();
    }
    bool IsInputConnected(int32_t port) override { return port == connectedInput; }
    int32_t connectedInput = 2;
};

class ConnectionLoops : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(LoadDAEFramework(), 0); }
    void TearDown() override { UnloadDAEFramework(); }

    // Every port call as "name port"; the failing ones answer their code.
    std::vector<std::string> Run(int32_t (*loop)(SConversantInfo&), int32_t* answer)
    {
        dae.ClearCalls();
        for (const char* name : {"FicReactivateTalker", "FicDeactivateTalker", "FicReactivateListener",
                 "FicDeactivateListener"})
        {
            // The handler looks in `failures` when it is called, so a test can change the map
            // between runs. Dropping the three letters "Fic" and adding the second argument, the
            // port, gives keys such as "ReactivateTalker 2".
            dae.SetHandler(name, [this](const SFrameworkCall& call) -> intptr_t {
                const auto found = failures.find(call.name.substr(3) + " " + std::to_string(call.words[1]));
                return found != failures.end() ? found->second : 0;
            });
        }
        *answer = loop(info);
        std::vector<std::string> calls;
        for (const SFrameworkCall& call : dae.GetCalls())
            calls.push_back(call.name.substr(3) + " " + std::to_string(call.words[1]));
        return calls;
    }

    CStandInDAE dae;
    STestConversant info;
    std::map<std::string, int32_t> failures;
};
} // namespace

TEST_F(ConnectionLoops, TalkersRollBackToTheFailingPort)
{
    int32_t answer = 0;
    EXPECT_EQ(Run(&ReactivateTalkers, &answer),
        (std::vector<std::string>{"ReactivateTalker 1", "ReactivateTalker 2", "ReactivateTalker 3"}));
    EXPECT_EQ(answer, 0);

    // Port 1 answers -7103, which the loop lets pass. Port 2 then fails with -9, so port 3 is
    // never tried, and the undoing covers ports 1 and 2, the failing one included.
    failures = {{"ReactivateTalker 1", -7103}, {"ReactivateTalker 2", -9}};
    EXPECT_EQ(Run(&ReactivateTalkers, &answer),
        (std::vector<std::string>{"ReactivateTalker 1", "ReactivateTalker 2", "DeactivateTalker 1",
            "DeactivateTalker 2"}));
    EXPECT_EQ(answer, -9) << "-7103 passes; the failure is undone with the ports before it";

    failures = {{"DeactivateTalker 3", -4}};
    // Six calls: three deactivations, the last of them failing, and three more to undo them.
    EXPECT_EQ(Run(&DeactivateTalkers, &answer).size(), 6u);
    EXPECT_EQ(answer, -4);
}

TEST_F(ConnectionLoops, ListenersSkipConnectedInputsAndIncludeTheExtraInput)
{
    int32_t answer = 0;
    // Input 2 is connected, so reactivation passes over it and goes on to the extra port 5.
    // Deactivation has no such exception and visits 1, 2 and 5.
    EXPECT_EQ(Run(&ReactivateListeners, &answer),
        (std::vector<std::string>{"ReactivateListener 1", "ReactivateListener 5"}));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Run(&DeactivateListeners, &answer),
        (std::vector<std::string>{"DeactivateListener 1", "DeactivateListener 2", "DeactivateListener 5"}));

    // A failing extra input undoes every input.
    failures = {{"DeactivateListener 5", -3}};
    // The undoing reactivates input 2 although it is connected, unlike a plain reactivation, and
    // does not call the extra port again.
    EXPECT_EQ(Run(&DeactivateListeners, &answer),
        (std::vector<std::string>{"DeactivateListener 1", "DeactivateListener 2", "DeactivateListener 5",
            "ReactivateListener 1", "ReactivateListener 2"}));
    EXPECT_EQ(answer, -3);

    // Without the extra-input flag the extra port is left alone.
    failures.clear();
    info.hasExtraInput = 0;
    EXPECT_EQ(Run(&DeactivateListeners, &answer).size(), 2u);
}
