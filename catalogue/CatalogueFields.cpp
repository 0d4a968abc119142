/*
 * Builds the field lists the catalogue datasets are given. Each entry pairs a column name with its
 * display label, a display format (empty where none) and a required flag. Entries are listed in
 * the order the datasets keep them.
 */
#include "catalogue/CatalogueFields.h"

QList<db::FieldDef> tavolinFields()
{
    // Only SATUEIBI carries the required flag, matching its NOT NULL column in catalogueDdl();
    // every other column here is nullable in the table and carries false. The three dates with a
    // pattern differ in form, the shooting date alone keeping the time of day.
    return {
        {QStringLiteral("SATUEIBI"), QStringLiteral("撮影日"), QStringLiteral("yyyy年m月d日(ddd) hh:mm:ss"), true},
        {QStringLiteral("SATUEISHA"), QStringLiteral("撮影者"), {}, false},
        {QStringLiteral("SATUEITI"), QStringLiteral("撮影地"), {}, false},
        {QStringLiteral("THEME"), QStringLiteral("テーマ"), {}, false},
        {QStringLiteral("KEYWORD"), QStringLiteral("キーワード"), {}, false},
        {QStringLiteral("TITLE"), QStringLiteral("タイトル"), {}, false},
        {QStringLiteral("HOZONBI"), QStringLiteral("保存日"), QStringLiteral("yyyy/m/d"), false},
        {QStringLiteral("SATUEIYOUSI"), QStringLiteral("撮影要旨"), {}, false},
        {QStringLiteral("GAZOU"), QStringLiteral("画像"), {}, false},
        {QStringLiteral("DIRNAME"), QStringLiteral("保存先フォルダ"), {}, false},
        {QStringLiteral("FILENAME"), QStringLiteral("ファイル名"), {}, false},
        {QStringLiteral("MAKER"), QStringLiteral("メーカー"), {}, false},
        {QStringLiteral("CAMERA"), QStringLiteral("カメラ名"), {}, false},
        {QStringLiteral("OUBOSAKI"), QStringLiteral("コンテスト応募先"), {}, false},
        {QStringLiteral("OUBOBI"), QStringLiteral("応募日"), QStringLiteral("yyyy/m/d(ddd)"), false},
        {QStringLiteral("OUBOTHEME"), QStringLiteral("応募テーマ"), {}, false},
        {QStringLiteral("OUBOTITLE"), QStringLiteral("応募タイトル"), {}, false},
        {QStringLiteral("SIMEKIRIBI"), QStringLiteral("応募締切日"), QStringLiteral("yyyy/m/d(ddd)"), false},
        {QStringLiteral("BIKOU"), QStringLiteral("備考"), {}, false},
        {QStringLiteral("OKINIIRI"), QStringLiteral("お気に入り"), {}, false},
        {QStringLiteral("JUUYOU"), QStringLiteral("重要"), {}, false},
        {QStringLiteral("OUBOSAKUHINKA"), QStringLiteral("応募作品"), {}, false},
    };
}

QList<db::FieldDef> satueishaFields()
{
    // The required flag sits on the name column, which the table declares NOT NULL; DISPORDER may
    // be left empty.
    return {
        {QStringLiteral("DISPORDER"), QStringLiteral("表示順"), {}, false},
        {QStringLiteral("SATUEISHA"), QStringLiteral("撮影者"), {}, true},
    };
}

QList<db::FieldDef> themeFields()
{
    // As for the photographer list: the theme name is required and NOT NULL in the table, while
    // DISPORDER may be empty.
    return {
        {QStringLiteral("DISPORDER"), QStringLiteral("表示順"), {}, false},
        {QStringLiteral("THEME"), QStringLiteral("テーマ"), {}, true},
    };
}

QList<db::FieldDef> keywordFields()
{
    // The labels repeat the column names and no flag is set. The same list is handed to both
    // keyword datasets, which differ only in filtering and order.
    return {
        {QStringLiteral("THEME"), QStringLiteral("THEME"), {}, false},
        {QStringLiteral("KEYWORD"), QStringLiteral("KEYWORD"), {}, false},
    };
}
