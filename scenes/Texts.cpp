/*
 * Holds the game's fixed wording as one table built at compile time and hands it out by reference,
 * so a lookup copies no text. A `TextId` doubles as the position of its row, which makes finding a
 * text a plain array access instead of a search. That only works while the rows stand in the order
 * of the enum, so a compile-time check compares the two and stops the build when they drift apart.
 * One accessor gives a single row and the other a view of the whole table; both point into
 * constant data that lives as long as the program.
 */
#include "scenes/Texts.h"

#include <array>
#include <cstddef>

namespace scenes {

namespace {
// Order: traditional Chinese, simplified Chinese, English, Japanese, Korean, Spanish,
// Portuguese, Russian. Lines are broken by hand: labels do not wrap.
constexpr std::array kTexts{
    Translations{TextId::Paused, "暫停中", "暂停中", "Paused", "一時停止", "일시 정지", "En pausa", "Pausado",
                 "Пауза"},
    Translations{TextId::Resume, "繼續", "继续", "Resume", "再開", "계속", "Seguir", "Continuar", "Дальше"},
    Translations{TextId::Home, "主選單", "主菜单", "Home", "ホーム", "홈", "Inicio", "Início", "В меню"},
    Translations{TextId::GameOver, "遊戲結束", "游戏结束", "Game Over", "ゲームオーバー", "게임 오버",
                 "Fin del juego", "Fim de jogo", "Игра окончена"},
    Translations{TextId::DoubleMoney, "看廣告\n金幣翻倍", "看广告\n金币翻倍", "Watch ad:\ndouble money",
                 "広告を見て\nコイン2倍", "광고 보고\n코인 2배", "Ver anuncio:\n¡dinero doble!",
                 "Ver anúncio:\ndinheiro ×2", "Реклама:\nденьги ×2"},
    Translations{TextId::Play, "開始", "开始", "Play", "スタート", "시작", "Jugar", "Jogar", "Играть"},
    Translations{TextId::HoldToUnlock, "按住付款解鎖", "按住付款解锁", "Hold to unlock", "長押しで解放",
                 "길게 눌러 잠금 해제", "Mantén para desbloquear", "Segure para desbloquear",
                 "Удерживай, чтобы открыть"},
    Translations{TextId::HowToPlay, "玩法說明", "玩法说明", "How to play", "遊び方", "게임 방법",
                 "Cómo jugar", "Como jogar", "Как играть"},
    Translations{TextId::TutorialSwipeUp, "飲料往上滑\n一口喝掉", "饮料往上滑\n一口喝掉",
                 "Swipe the drink UP\nto sip it", "飲み物は上にスワイプ\nして飲もう",
                 "음료는 위로 밀어서\n마셔요", "Desliza la bebida\nhacia ARRIBA para beber",
                 "Deslize a bebida\npara CIMA para beber", "Смахни напиток ВВЕРХ,\nчтобы выпить"},
    Translations{TextId::TutorialSwipeSide, "垃圾往左或往右滑\n把它丟掉", "垃圾往左或往右滑\n把它扔掉",
                 "Swipe garbage LEFT or\nRIGHT to toss it", "ゴミは左か右にスワイプ\nして捨てよう",
                 "쓰레기는 왼쪽이나\n오른쪽으로 밀어서 버려요", "Desliza la basura a la\nIZQUIERDA o DERECHA",
                 "Deslize o lixo para a\nESQUERDA ou DIREITA", "Смахни мусор ВЛЕВО\nили ВПРАВО"},
    Translations{TextId::TutorialHurry, "動作要快\n別讓鬧鐘響起！", "动作要快\n别让闹钟响起！",
                 "Be quick before\nthe clock rings!", "時計が鳴る前に\n素早く！",
                 "시계가 울리기 전에\n빨리빨리!", "¡Rápido, antes de que\nsuene el reloj!",
                 "Rápido, antes que\no relógio toque!", "Быстрее, пока не\nзазвенел будильник!"},
    Translations{TextId::GotIt, "知道了！", "知道了！", "Got it!", "わかった！", "알겠어요!", "¡Entendido!",
                 "Entendi!", "Понятно!"},
    Translations{TextId::Collection, "收藏", "收藏", "Collection", "コレクション", "컬렉션", "Colección",
                 "Coleção", "Коллекция"},
    Translations{TextId::Settings, "設定", "设置", "Settings", "設定", "설정", "Ajustes", "Configurações",
                 "Настройки"},
    Translations{TextId::Music, "音樂", "音乐", "Music", "音楽", "음악", "Música", "Música", "Музыка"},
    Translations{TextId::SoundEffects, "音效", "音效", "Sound", "効果音", "효과음", "Sonido", "Som", "Звук"},
    Translations{TextId::Vibration, "震動", "震动", "Vibration", "振動", "진동", "Vibración", "Vibração",
                 "Вибрация"},
    Translations{TextId::FollowUs, "追蹤我們", "关注我们", "Follow us", "フォローしてね", "팔로우해 주세요",
                 "Síguenos", "Siga-nos", "Мы в соцсетях"},
    // The names of the networks are the same everywhere.
    Translations{TextId::Facebook, "Facebook", "Facebook", "Facebook", "Facebook", "Facebook", "Facebook",
                 "Facebook", "Facebook"},
    Translations{TextId::Instagram, "Instagram", "Instagram", "Instagram", "Instagram", "Instagram",
                 "Instagram", "Instagram", "Instagram"},
    Translations{TextId::Twitter, "Twitter", "Twitter", "Twitter", "Twitter", "Twitter", "Twitter", "Twitter",
                 "Twitter"},
    Translations{TextId::RateUs, "給我們評分", "给我们评分", "Rate us", "評価する", "평가하기", "Califícanos",
                 "Avalie-nos", "Оценить"},
    // Why a run ended, over the character.
    Translations{TextId::TooSlow, "太慢了！", "太慢了！", "Too slow!", "遅すぎ！", "너무 늦었어요!",
                 "¡Muy lento!", "Muito lento!", "Слишком медленно!"},
    Translations{TextId::WasADrink, "那是飲料！", "那是饮料！", "That was a drink!", "それは飲み物！",
                 "그건 음료였어요!", "¡Era una bebida!", "Era uma bebida!", "Это был напиток!"},
    Translations{TextId::WasGarbage, "那是垃圾！", "那是垃圾！", "That was garbage!", "それはゴミ！",
                 "그건 쓰레기였어요!", "¡Era basura!", "Era lixo!", "Это был мусор!"},
};

// Compares each row's `id` with its own position. With the rows of Resume (1) and Home (2)
// swapped, position 1 would hold id 2 and the result would be false. It is constexpr so that the
// assertion below can run it during compilation, at no cost to the running game.
constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < kTexts.size(); ++i)
        if (static_cast<std::size_t>(kTexts[i].id) != i) return false;
    return true;
}
// Only ids are compared, not wording. Each row still needs its eight strings in the order of the
// fields: with one left out, the later languages move up a place and `russian` stays null, yet
// this passes.
static_assert(InIdOrder(), "the text table is indexed by TextId");
}  // namespace

// `id` must be an enumerator that has a row, since the subscript does no range check; a new id
// therefore needs its row at the same position. TextId::Home, for example, has the value 2 and
// picks the third row.
const Translations& Text(TextId id) {
    return kTexts[static_cast<std::size_t>(id)];
}

// The span takes its length from the table, so callers that loop over it pick up added rows
// without a count to update.
std::span<const Translations> AllTexts() {
    return kTexts;
}

}  // namespace scenes
