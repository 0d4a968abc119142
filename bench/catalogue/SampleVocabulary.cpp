/*
 * Holds the fixed Japanese word lists that generated catalogue rows are built from. Each accessor
 * keeps its list in a function-local static. The static is built on the first call, and C++ makes
 * that initialisation thread-safe. The accessor returns a const reference that stays valid until
 * the program ends. Nothing here is random: a seed alone decides the generated rows, so any edit
 * to a list, even a reordering, changes what a given seed yields. Figures measured before and
 * after such an edit therefore describe different data.
 */
#include "bench/catalogue/SampleVocabulary.h"

const QStringList& samplePhotographers()
{
    // Twelve names, giving a column with few distinct values spread across many rows.
    static const QStringList list = {
        QStringLiteral("山田太郎"),
        QStringLiteral("佐藤花子"),
        QStringLiteral("鈴木一郎"),
        QStringLiteral("高橋美咲"),
        QStringLiteral("田中健二"),
        QStringLiteral("渡辺由美"),
        QStringLiteral("伊藤誠"),
        QStringLiteral("中村さくら"),
        QStringLiteral("小林大輔"),
        QStringLiteral("加藤恵子"),
        QStringLiteral("吉田翔太"),
        QStringLiteral("山本千尋"),
    };
    return list;
}

const QStringList& samplePlaces()
{
    // Twenty-four places. Most are well-known sights written as a region followed by a spot, and
    // two are everyday locations.
    static const QStringList list = {
        QStringLiteral("京都市東山区 清水寺"),
        QStringLiteral("奈良公園"),
        QStringLiteral("富士五湖 河口湖畔"),
        QStringLiteral("北海道 美瑛町 青い池"),
        QStringLiteral("鎌倉 鶴岡八幡宮"),
        QStringLiteral("日光東照宮"),
        QStringLiteral("長野県 上高地 河童橋"),
        QStringLiteral("金沢 兼六園"),
        QStringLiteral("広島 宮島"),
        QStringLiteral("沖縄 美ら海"),
        QStringLiteral("東京 浅草寺"),
        QStringLiteral("横浜 みなとみらい"),
        QStringLiteral("函館山"),
        QStringLiteral("白川郷 合掌造り集落"),
        QStringLiteral("高千穂峡"),
        QStringLiteral("吉野山 千本桜"),
        QStringLiteral("尾瀬ヶ原"),
        QStringLiteral("熊野古道 中辺路"),
        QStringLiteral("屋久島 白谷雲水峡"),
        QStringLiteral("松島 瑞巌寺"),
        QStringLiteral("近所の川沿い"),
        QStringLiteral("自宅の庭"),
        QStringLiteral("大阪城公園"),
        QStringLiteral("姫路城"),
    };
    return list;
}

const QList<SampleTheme>& sampleThemes()
{
    // Seven themes with 35 keywords between them, four to six each. No keyword appears under two
    // themes, so a keyword taken from an entry always belongs to that entry's theme.
    static const QList<SampleTheme> list = {
        {QStringLiteral("風景"),
            {QStringLiteral("山"), QStringLiteral("海"), QStringLiteral("湖"), QStringLiteral("夕焼け"),
                QStringLiteral("雲海"), QStringLiteral("滝")}},
        {QStringLiteral("花"),
            {QStringLiteral("桜"), QStringLiteral("紫陽花"), QStringLiteral("向日葵"), QStringLiteral("菜の花"),
                QStringLiteral("紅葉"), QStringLiteral("梅")}},
        {QStringLiteral("人物"),
            {QStringLiteral("笑顔"), QStringLiteral("子ども"), QStringLiteral("祭り"), QStringLiteral("後ろ姿"),
                QStringLiteral("家族")}},
        {QStringLiteral("動物"),
            {QStringLiteral("猫"), QStringLiteral("犬"), QStringLiteral("野鳥"), QStringLiteral("鹿"),
                QStringLiteral("蝶")}},
        {QStringLiteral("街並み"),
            {QStringLiteral("夜景"), QStringLiteral("路地"), QStringLiteral("駅"), QStringLiteral("古民家"),
                QStringLiteral("橋")}},
        {QStringLiteral("寺社"),
            {QStringLiteral("鳥居"), QStringLiteral("五重塔"), QStringLiteral("庭園"), QStringLiteral("灯籠")}},
        {QStringLiteral("星空"),
            {QStringLiteral("天の川"), QStringLiteral("星景"), QStringLiteral("月"), QStringLiteral("流星")}},
    };
    return list;
}

const QStringList& sampleTitleSubjects()
{
    // Sixteen subjects against the ten moods below give 160 distinct mood and subject pairs for
    // titles.
    static const QStringList list = {
        QStringLiteral("桜並木"),
        QStringLiteral("朝霧"),
        QStringLiteral("湖面"),
        QStringLiteral("帰り道"),
        QStringLiteral("古い町並み"),
        QStringLiteral("雪景色"),
        QStringLiteral("光の帯"),
        QStringLiteral("参道"),
        QStringLiteral("木漏れ日"),
        QStringLiteral("水鏡"),
        QStringLiteral("秋の気配"),
        QStringLiteral("夏祭り"),
        QStringLiteral("雨上がり"),
        QStringLiteral("港の灯り"),
        QStringLiteral("山の稜線"),
        QStringLiteral("花筏"),
    };
    return list;
}

const QStringList& sampleTitleMoods()
{
    static const QStringList list = {
        QStringLiteral("静かな"),
        QStringLiteral("輝く"),
        QStringLiteral("懐かしい"),
        QStringLiteral("幻想的な"),
        QStringLiteral("穏やかな"),
        QStringLiteral("燃えるような"),
        QStringLiteral("凛とした"),
        QStringLiteral("優しい"),
        QStringLiteral("夜明けの"),
        QStringLiteral("黄昏の"),
    };
    return list;
}

const QStringList& sampleSummarySentences()
{
    // Ten sentences, each ending in 。, so several can be joined one after another without adding
    // punctuation.
    static const QStringList list = {
        QStringLiteral("早朝、三脚を立てて日の出を待った。"),
        QStringLiteral("雲の切れ間から光が差し込んだ瞬間を狙った。"),
        QStringLiteral("絞りを開けて背景を大きくぼかした。"),
        QStringLiteral("PLフィルターで水面の反射を抑えた。"),
        QStringLiteral("風が止むのを待って長秒露光で撮影。"),
        QStringLiteral("観光客が途切れたわずかな時間に撮った一枚。"),
        QStringLiteral("逆光気味に構えて花びらの透け感を出した。"),
        QStringLiteral("ISO感度を上げて手持ちで撮影した。"),
        QStringLiteral("前日の雨で空気が澄んでいた。"),
        QStringLiteral("望遠レンズで遠くの山並みを圧縮して切り取った。"),
    };
    return list;
}

const QStringList& sampleNoteSentences()
{
    // Six note sentences, which also each end in 。.
    static const QStringList list = {
        QStringLiteral("プリントしてアルバムに貼った。"),
        QStringLiteral("次回は別の季節に再訪したい。"),
        QStringLiteral("友人に頼まれて焼き増しした。"),
        QStringLiteral("写真展の候補。"),
        QStringLiteral("RAWからの現像をやり直すこと。"),
        QStringLiteral("撮影許可済み。"),
    };
    return list;
}

const QStringList& sampleContests()
{
    // Six contest names. The six contest themes below are a separate list, and nothing here ties a
    // theme to a contest.
    static const QStringList list = {
        QStringLiteral("全日本写真コンテスト"),
        QStringLiteral("市民フォトコンテスト"),
        QStringLiteral("日本の四季フォト大賞"),
        QStringLiteral("観光協会写真コンクール"),
        QStringLiteral("月刊写真誌 月例フォトコン"),
        QStringLiteral("国立公園フォトコンテスト"),
    };
    return list;
}

const QStringList& sampleContestThemes()
{
    static const QStringList list = {
        QStringLiteral("わたしの好きな風景"),
        QStringLiteral("ふるさとの四季"),
        QStringLiteral("自由"),
        QStringLiteral("笑顔のある暮らし"),
        QStringLiteral("水のある風景"),
        QStringLiteral("祭りと伝統"),
    };
    return list;
}

const QStringList& sampleMakers()
{
    // Six makers. A maker's position is its index into sampleCameras(), so a maker added or moved
    // here needs its camera list at the same position there.
    static const QStringList list = {
        QStringLiteral("キヤノン"),
        QStringLiteral("ニコン"),
        QStringLiteral("ソニー"),
        QStringLiteral("富士フイルム"),
        QStringLiteral("オリンパス"),
        QStringLiteral("ペンタックス"),
    };
    return list;
}

const QList<QStringList>& sampleCameras()
{
    // Six lists holding 16 names: three cameras for each of the first four makers and two for each
    // of the last two. The outer order has to follow sampleMakers().
    static const QList<QStringList> list = {
        {QStringLiteral("イオス 5D マーク4"), QStringLiteral("イオス R5"), QStringLiteral("イオス キス X10")},
        {QStringLiteral("ニコン Z7"), QStringLiteral("ニコン D850"), QStringLiteral("ニコン D7500")},
        {QStringLiteral("アルファ7 III"), QStringLiteral("アルファ7R IV"), QStringLiteral("サイバーショット RX100")},
        {QStringLiteral("エックス T4"), QStringLiteral("エックス プロ3"), QStringLiteral("ジーエフエックス 100S")},
        {QStringLiteral("オーエム・ディー E-M1"), QStringLiteral("ペン E-P7")},
        {QStringLiteral("ケーピー"), QStringLiteral("ケーワン マーク2")},
    };
    return list;
}
