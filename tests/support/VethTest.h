// GoogleTest base for tests over the veth segment: where no network namespace can be made it
// skips, or fails when LUMICORD_REQUIRE_SEGMENT=1, naming the test and the reason; otherwise
// the test body runs inside it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VethSegment.h"

namespace lumicord::testing {

class VethTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        m_segment = CVethSegment::Create(whyNot);
        if (m_segment)
            return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string message =
            NoSegmentMessage(std::string(test->test_suite_name()) + "." + test->name(), whyNot);
        if (SegmentRequired())
            GTEST_FAIL() << message;
        GTEST_SKIP() << message;
    }
    void TearDown() override { m_segment.reset(); }

    // Starts lumicord-devsim on the simulator's end with `args` after -i.
    pid_t StartDevsim(const std::vector<std::string>& args, const std::string& outputPath = "") {
        std::vector<std::string> argv = {LUMICORD_DEVSIM_PATH, "-i",
                                         CVethSegment::DeviceInterface()};
        argv.insert(argv.end(), args.begin(), args.end());
        return m_segment->Spawn(argv, outputPath);
    }

    std::unique_ptr<CVethSegment> m_segment;
};

} // namespace lumicord::testing
