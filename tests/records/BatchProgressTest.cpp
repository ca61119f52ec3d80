// Following a batch: it ends when every selected device has a final result or after 15
// seconds, and results of devices outside the batch never end it.
#include <gtest/gtest.h>

#include "StoreDevices.h"
#include "TempFolder.h"
#include "records/BatchProgress.h"
#include "records/CSqlManagement.h"

using namespace lumicord;

namespace {

const std::string kTarget = "02:00:00:00:00:01";
const std::string kDone = "02:00:00:00:00:02";
const std::string kNeighbour = "02:00:00:00:00:03";

class BatchProgress : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_store.Open());
        for (const std::string& mac : {kTarget, kDone, kNeighbour})
            ASSERT_TRUE(m_store.AddDevice(MakeDevice(mac)));
    }
    // Seconds of the batch until OnSecond says it is over, at most `limit`.
    int SecondsUntilOver(CBatchProgress& batch, int limit) {
        for (int second = 1; second <= limit; ++second)
            if (batch.OnSecond())
                return second;
        return 0;
    }

    TempFolder m_folder;
    CSqlManagement m_store{m_folder.File("data.mdb")};
};

} // namespace

TEST_F(BatchProgress, OutcomesOfDevicesOutsideTheBatchDoNotEndIt) {
    CBatchProgress batch(m_store, {kTarget, kDone});
    m_store.SetParaStatus(kTarget, Operating);
    m_store.SetParaStatus(kDone, OperateSuccess);
    // A neighbour that is not in the batch reports a failure: two final results in the store,
    // as many as the batch has devices, but the target is still running.
    m_store.SetParaStatus(kNeighbour, OperateFail);
    EXPECT_EQ(SecondsUntilOver(batch, 9), 0);
    EXPECT_FALSE(batch.AllSelectedFinal());

    m_store.SetParaStatus(kTarget, OperateFail);
    EXPECT_EQ(SecondsUntilOver(batch, 3), 3);
    EXPECT_EQ(batch.BatchSeconds(), 12);
}

TEST_F(BatchProgress, EndsAfterFifteenSecondsWhateverIsStillRunning) {
    CBatchProgress batch(m_store, {kTarget});
    m_store.SetParaStatus(kTarget, Operating);
    m_store.SetParaStatus(kNeighbour, OperateSuccess);
    EXPECT_EQ(SecondsUntilOver(batch, 30), 15);
    EXPECT_FALSE(batch.AllSelectedFinal());
}
