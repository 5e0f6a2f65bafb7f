/*
 * Checks how media keys change volume, mute and brightness, and which presses are left to the
 * system, against simulated audio, sounds and a simulated key tap. Key codes go in through
 * handleKey, handleSystemDefined or the tap; the returned flag says whether the key was taken, and
 * the effect is read back from the simulated hardware. The volume and brightness flags choose the
 * key groups, and each test calls start before it sends keys. In most tests device 1 with channel
 * 0 is the default output.
 */
#include "foundation/Scheduler.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimAudioHardware.h"
#include "platform/sim/SimSounds.h"
#include "system/audio_display/SystemMediaKeys.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

TEST(MediaKeys, Steps)
{
    struct Case {
        std::optional<double> current;
        bool up, fine;
        double expected;
    };
    // A level is rounded to the nearest step before it moves: 0.53 is 8.48 sixteenths, so it
    // counts as 8 and goes up to 9, while 0.54 is 8.64, counts as 9 and goes up to 10. Fine steps
    // are sixty-fourths, so 0.5 is 32/64 and goes down to 31/64. Both ends clamp, and an unknown
    // level is treated as 0.5.
    const Case cases[] = {
        {0.53, true, false, 9.0 / 16},  {0.54, true, false, 10.0 / 16}, {0.5, false, true, 31.0 / 64},
        {1.0 / 16, false, false, 0.0},  {0.0, false, false, 0.0},       {1.0, true, false, 1.0},
        {std::nullopt, true, false, 9.0 / 16}, {std::nullopt, false, true, 31.0 / 64},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SystemMediaKeys::steppedLevel(c.current, c.up, c.fine), c.expected)
            << c.current.value_or(-1) << " up " << c.up << " fine " << c.fine;
}

// Member order matters: keys holds a pointer to audio and a callback that captures this, so it is
// declared after what it uses and destroyed before it. An instance must stay where it was built,
// because a copy's callback would still point at the first one.
struct Keys {
    SimAudioHardware audio;
    int brightnessSteps = 0;
    bool brightnessAdjustable = true;
    // The callback's result becomes the key's answer, so brightnessAdjustable = false makes a
    // brightness key pass through even though the step was counted.
    SystemMediaKeys keys{SystemMediaKeys::Dependencies{&audio, nullptr, nullptr, nullptr, [this](bool, bool) {
                                                           ++brightnessSteps;
                                                           return brightnessAdjustable;
                                                       }}};
    Keys()
    {
        keys.volume = true;
        keys.brightness = true;
        keys.start();
    }
    // Sends a press and its release, which must get the same answer: if only one of the two were
    // taken, the desktop would see half a keystroke.
    bool press(SystemMediaKeys::Key key, KeyModifiers modifiers = {})
    {
        const bool down = keys.handleKey(int(key), true, false, modifiers);
        const bool up = keys.handleKey(int(key), false, false, modifiers);
        EXPECT_EQ(down, up);
        return down;
    }
};

// The desktop's own switch decides where it keeps one; the global domain's
// key only where it does not.
TEST(MediaKeys, AVolumeChangePlaysItsFeedbackAsTheDesktopSays)
{
    struct Case {
        std::optional<bool> desktop; // none: no switch of the desktop's
        std::optional<qint64> globalKey;
        bool played;
    };
    // The last two rows set the sources against each other: desktop false beats key 1, and desktop
    // true beats key 0. With neither present there is no sound.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false}, {std::nullopt, 1, true}, {std::nullopt, 0, false},
        {true, std::nullopt, true},           {false, 1, false},       {true, 0, true},
    };
    for (const Case& c : cases) {
        SimAudioHardware audio;
        SimSounds sounds;
        sounds.setAvailable({QString::fromLatin1(SystemMediaKeys::feedbackSound)});
        ManualScheduler scheduler;
        MemoryUserDefaultsStore store(scheduler);
        if (c.globalKey)
            store.global().set(QString::fromLatin1(SystemMediaKeys::feedbackKey), PlistValue(*c.globalKey));
        SystemMediaKeys::Dependencies deps{&audio, nullptr, &store.global(), &sounds};
        // The callback is left empty when the case has no desktop switch, since an empty callback
        // is what sends the lookup to the global key.
        if (c.desktop)
            deps.feedbackWanted = [wanted = *c.desktop] { return wanted; };
        SystemMediaKeys keys(deps);
        keys.volume = true;
        keys.start();
        ASSERT_TRUE(keys.handleKey(int(SystemMediaKeys::Key::soundUp), true, false, {}));
        EXPECT_TRUE(sounds.played().isEmpty()) << "only once the key is let go";
        keys.handleKey(int(SystemMediaKeys::Key::soundUp), false, false, {});
        EXPECT_EQ(sounds.played(), c.played ? QStringList{QString::fromLatin1(SystemMediaKeys::feedbackSound)} : QStringList{})
            << "desktop " << c.desktop.value_or(-1) << " key " << c.globalKey.value_or(-1);
    }
}

TEST(MediaKeys, VolumeKeysMoveTheDefaultOutput)
{
    Keys k;
    k.audio.changeVolumeElsewhere(1, 0, 0.53f);
    EXPECT_TRUE(k.press(SystemMediaKeys::Key::soundUp));
    // 0.53 rounds to 8/16, and one step up gives 9/16 = 0.5625.
    EXPECT_FLOAT_EQ(*k.audio.volume(1, 0), 0.5625f);
    EXPECT_FALSE(k.press(SystemMediaKeys::Key::soundUp, KeyModifier::option)); // the system's
    // Option alone is passed on, but option with shift asks for a fine step: 0.5625 is 36/64, so
    // one step down is 35/64.
    EXPECT_TRUE(k.press(SystemMediaKeys::Key::soundDown, KeyModifiers(KeyModifier::option) | KeyModifier::shift));
    EXPECT_FLOAT_EQ(*k.audio.volume(1, 0), 35.0f / 64);

    // Down to zero mutes, up again unmutes.
    k.audio.changeVolumeElsewhere(1, 0, 1.0f / 16);
    k.press(SystemMediaKeys::Key::soundDown);
    EXPECT_EQ(k.audio.volume(1, 0), 0.0f);
    EXPECT_EQ(k.audio.mute(1, 0), true);
    k.press(SystemMediaKeys::Key::soundUp);
    EXPECT_FLOAT_EQ(*k.audio.volume(1, 0), 1.0f / 16);
    EXPECT_EQ(k.audio.mute(1, 0), false);

    // A held key repeats; a held mute key toggles once.
    k.keys.handleKey(int(SystemMediaKeys::Key::soundUp), true, false, {});
    k.keys.handleKey(int(SystemMediaKeys::Key::soundUp), true, true, {});
    EXPECT_FLOAT_EQ(*k.audio.volume(1, 0), 3.0f / 16);
    k.keys.handleKey(int(SystemMediaKeys::Key::mute), true, false, {});
    // If the repeat toggled as well, the output would end up unmuted again and the check below
    // would fail.
    k.keys.handleKey(int(SystemMediaKeys::Key::mute), true, true, {});
    EXPECT_EQ(k.audio.mute(1, 0), true);
}

TEST(MediaKeys, MuteOnChannelsCanBeUndone)
{
    Keys k;
    k.audio.makeDefault(2); // mute and volume only on channels 1 and 2
    EXPECT_TRUE(k.press(SystemMediaKeys::Key::mute));
    // There is no main channel 0 to read here, so the mute state has to be written to and read
    // from both channels, or a second press could not tell that it should unmute.
    EXPECT_EQ(k.audio.mute(2, 1), true);
    EXPECT_EQ(k.audio.mute(2, 2), true);
    EXPECT_TRUE(k.press(SystemMediaKeys::Key::mute));
    EXPECT_EQ(k.audio.mute(2, 1), false);
    EXPECT_EQ(k.audio.mute(2, 2), false);
    // Volume up from a muted channel device unmutes it as well.
    k.press(SystemMediaKeys::Key::mute);
    k.press(SystemMediaKeys::Key::soundUp);
    EXPECT_EQ(k.audio.mute(2, 1), false);
}

TEST(MediaKeys, WhatCannotBeAppliedPassesThrough)
{
    Keys k;
    k.audio.makeDefault(3); // no volume at all
    EXPECT_FALSE(k.press(SystemMediaKeys::Key::soundUp));
    EXPECT_FALSE(k.press(SystemMediaKeys::Key::mute));
    k.brightnessAdjustable = false;
    EXPECT_FALSE(k.press(SystemMediaKeys::Key::brightnessUp));
    k.brightnessAdjustable = true;
    EXPECT_TRUE(k.press(SystemMediaKeys::Key::brightnessDown));
    // The flag takes effect without another start. Device 1 has a volume, so only the flag can
    // explain the refusal.
    k.keys.volume = false;
    k.audio.makeDefault(1);
    EXPECT_FALSE(k.press(SystemMediaKeys::Key::soundUp));
    // Other codes and a data word of 0x80000 or more pass untouched.
    EXPECT_FALSE(k.keys.handleKey(4, true, false, {}));
    // The key code sits above the low 16 bits, so 0x80000 is code 8 and the first value refused.
    // The word on the next line carries code 2 with 10 in the second byte, 0x20A00 in all, and is
    // taken as a brightness press.
    EXPECT_FALSE(k.keys.handleSystemDefined(8, 0x80000, {}));
    EXPECT_TRUE(k.keys.handleSystemDefined(8, (2u << 16) | (10u << 8), {}));
    // The brightness flag is still set here, so it is stop alone that makes the key pass through.
    k.keys.stop();
    EXPECT_FALSE(k.press(SystemMediaKeys::Key::brightnessUp));
}

TEST(MediaKeys, TakesOnlyTheKeysTheNoticesAskFor)
{
    SimAudioHardware audio;
    SimMediaKeyTap tap;
    int brightnessSteps = 0;
    SystemMediaKeys keys{SystemMediaKeys::Dependencies{&audio, nullptr, nullptr, nullptr,
                                                      [&](bool, bool) { return ++brightnessSteps > 0; }, &tap}};
    const auto send = [&](int key, bool down) { return tap.send(MediaKeyEvent{key, down, false, {}}); };

    keys.volume = true;
    keys.start();
    ASSERT_TRUE(tap.isInstalled());
    EXPECT_EQ(tap.groups(), MediaKeyTap::KeyGroups(MediaKeyTap::KeyGroup::volume));
    audio.changeVolumeElsewhere(1, 0, 0.5f);
    EXPECT_TRUE(send(0, true));
    EXPECT_TRUE(send(0, false));
    EXPECT_FLOAT_EQ(*audio.volume(1, 0), 9.0f / 16);
    EXPECT_FALSE(send(2, true)); // brightness stays with the desktop
    EXPECT_EQ(brightnessSteps, 0);

    keys.brightness = true;
    // Calling start again while running updates the groups the tap listens for; setting the flag
    // alone is not shown to do so.
    keys.start();
    EXPECT_EQ(tap.groups(), MediaKeyTap::KeyGroup::volume | MediaKeyTap::KeyGroup::brightness);
    EXPECT_TRUE(send(2, true));
    EXPECT_EQ(brightnessSteps, 1);

    keys.stop();
    EXPECT_FALSE(tap.isInstalled());
    EXPECT_FALSE(send(0, true));

    // A tap that cannot be had leaves every key with the desktop; a later
    // start tries again.
    tap.setRefuses(true);
    keys.start();
    EXPECT_FALSE(tap.isInstalled());
    tap.setRefuses(false);
    keys.start();
    EXPECT_TRUE(tap.isInstalled());
}

} // namespace
} // namespace morvick
