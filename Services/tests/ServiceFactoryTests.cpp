/*
 * Checks how services are looked up, replaced and refused. CreateService takes a name or class id
 * and returns a result that holds either the service or an error code with a description. A
 * ScopedServiceOverride puts a creator or a forced failure in front of the real one for as long as
 * it lives, so the braces in these tests decide which creator answers.
 */
#include <gtest/gtest.h>

#include "Services/IBandPlan.h"
#include "Services/ISettingsStore.h"
#include "testing/FakeBandPlan.h"

using namespace svc;
using suitetest::FakeBandPlan;

TEST(ServiceFactory, CreatesByNameOrClassIdInAnyCase) {
    for (std::string_view id :
         {"SettingsService", "settingsservice", "{B073E9BE-21A6-4B6F-95EE-7C0553C9E8F5}",
          "{b073e9be-21a6-4b6f-95ee-7c0553c9e8f5}"}) {
        auto made = CreateService<ISettingsStore>(id);
        EXPECT_TRUE(made) << id;
        EXPECT_EQ(made.code, S_OK) << id;
    }
}

TEST(ServiceFactory, UnknownOrUnbuiltServicesAreNotRegistered) {
    for (std::string_view id : {"NoSuchService", "", "{00000000-0000-0000-0000-000000000000}"}) {
        auto made = CreateService<ISettingsStore>(id);
        EXPECT_FALSE(made) << id;
        EXPECT_EQ(made.code, REGDB_E_CLASSNOTREG) << id;
        EXPECT_FALSE(made.description.empty());
    }
}

TEST(ServiceFactory, AskingForAnInterfaceTheServiceLacksFails) {
    // The service exists but is of another type, which has to be told apart from an unknown id.
    auto made = CreateService<IBandPlan>(SettingsService);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.code, E_NOINTERFACE);
}

TEST(ServiceFactory, ARegisteredFakeIsWhatCreatorsGetUntilItGoes) {
    FakeBandPlan* last = nullptr;
    {
        ScopedServiceOverride fake(BandPlanService, [&last] {
            auto p = std::make_unique<FakeBandPlan>();
            // Kept only to compare addresses; the returned pointer owns the object.
            last = p.get();
            return p;
        });
        auto a = CreateService<IBandPlan>(BandPlanService);
        ASSERT_TRUE(a);
        EXPECT_EQ(a.service.get(), last);
        // The override was registered by name and must also answer to the class id.
        auto b = CreateService<IBandPlan>("{42225985-AE1D-4A1C-99A6-4D4C259C9052}");
        ASSERT_TRUE(b);
        EXPECT_NE(a.service.get(), b.service.get()); // each user owns its own object
        EXPECT_EQ(b->FormatFrequency(145500000, 5, '.'), "145.50000");
    }
    // The override ended with the block above, so the real service is back.
    auto real = CreateService<IBandPlan>(BandPlanService);
    ASSERT_TRUE(real);
    EXPECT_EQ(dynamic_cast<FakeBandPlan*>(real.service.get()), nullptr);
}

TEST(ServiceFactory, AForcedFailureYieldsANullServiceAndItsCode) {
    const HRESULT kCode = static_cast<HRESULT>(0x8007007Eu);
    {
        ScopedServiceOverride fail(SettingsService, kCode, "The specified module could not be found.");
        auto made = CreateService<ISettingsStore>(SettingsService);
        EXPECT_FALSE(made);
        EXPECT_EQ(made.code, kCode);
        EXPECT_EQ(made.description, "The specified module could not be found.");
        // Overrides nest and unwind in order.
        {
            // The inner override hides the outer one until its block ends.
            ScopedServiceOverride fake(SettingsService, [] { return Creation::Failure(E_FAIL); });
            EXPECT_EQ(CreateService<ISettingsStore>(SettingsService).code, E_FAIL);
        }
        EXPECT_EQ(CreateService<ISettingsStore>(SettingsService).code, kCode);
    }
    EXPECT_TRUE(CreateService<ISettingsStore>(SettingsService));
}

TEST(ServiceFactory, ACreatorThatGivesNothingWithoutACodeStillFails) {
    // A default result holds neither service nor error, and the factory must turn it into E_FAIL
    // so that no caller takes it for success.
    ScopedServiceOverride empty(SettingsService, [] { return Creation(); });
    auto made = CreateService<ISettingsStore>(SettingsService);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.code, E_FAIL);
}
