#pragma once

// The game's shared enumerations.
namespace CoreEnum {

// Analytics event names. Nothing logs through it; the events sent are named where they are sent.
enum class Firebase {
    app_open,
    stage_score,
    stage_time,
    admob_getCool,
    admob_coolx2,
    admob_InterstitialAd,
    app_touch_fb,
    app_touch_ig,
    app_touch_setting,
    app_touch_collect,
    app_touch_leaderboard,
    app_touch_achievement,
    app_touch_evaluation,
    stage_p0101All,
    stage_p0102All,
    stage_p0103All,
};

// The collectibles that the menu's collection list shows.
enum class ObjectID {
    Null,
    All,
    Base,
    Drink,
    P010101,
    P010102,
    P010103,
    P010104,
    P010105,
    P010106,
    P010107,
    P010108,
    P010109,
    P010201,
    P010202,
    P010203,
    P010204,
    P010205,
    P010206,
    P010207,
    P010301,
    P010302,
    P010303,
    P010304,
    P010305,
    P010306,
    P010307,
    P010308,
    P010309,
};

}  // namespace CoreEnum
