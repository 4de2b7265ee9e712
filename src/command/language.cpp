// The text table's entries and its look-up; placeholders are filled in one pass, so an argument that
// itself holds "#2" is inserted as it is.
#include "src/command/language.h"

#include "src/framework/debug/debug.h"
#include "src/framework/functions.h"

#include <cmath>
#include <utility>

namespace {

// Each id is what callers pass to getLanguage or write after "##" in a text. "#1" to "#9" mark
// where arguments go, and the markup in angle brackets is kept as part of the text. Gaps in the
// numbering, such as 1048, are ids without a text and end in `failure`. Entry 1 is also the prefix
// that `failure` puts before an unknown id, so changing it changes each such message.
const std::pair<int, const char*> TEXTS[] = {
    {1, "本地化失败，错误代码"},
    {2, "res/images/icon/head/#1.png"},

    // the alert dialog
    {100, "提 示"},
    {101, "知道了"},
    {102, "确 定"},
    {103, "取 消"},

    // log-in, server list, version check and download
    {500, "正在连接服务器，请稍候..."},
    {501, "连接服务器失败，请检查网络后重试"},
    {502, "账号或密码错误，请重新输入"},
    {503, "账号不能为空"},
    {504, "密码不能为空"},
    {505, "密码长度必须为#1到#2位"},
    {506, "该账号已被封停，请联系客服"},
    {507, "登录成功，欢迎回来！"},
    {508, "正在获取服务器列表..."},
    {509, "获取服务器列表失败，请重试"},
    {510, "<span class=green>推荐</span>"},
    {511, "<span class=red>火爆</span>"},
    {512, "服务器维护中，请稍后再试"},
    {513, "名字中不能出现<span class=red> = , / , \\ , % </span>"},
    {514, "名字长度不能超过#1个字"},
    {515, "该名字已被使用，请换一个"},
    {516, "请输入角色名字"},
    {517, "创建角色成功"},
    {518, "最近登录：#1"},
    {519, "#1区 #2"},
    {520, "正在检查版本..."},
    {521, "检查版本失败，请检查网络"},
    {522, "当前已是最新版本"},
    {523, "发现新版本<span class=green>#1</span>，是否立即更新？"},
    {524, "当前版本过低，请前往商店下载最新版本"},
    {525, "正在下载更新，已完成<span class=green>#1%</span>"},
    {526, "下载完成，正在解压资源..."},
    {527, "更新包大小为#1，建议在WIFI环境下下载"},
    {528, "下载失败，请检查网络后重试"},
    {529, "存储空间不足，无法下载更新"},
    {530, "资源解压失败，请重新下载"},
    {531, "更新完成，即将重新启动游戏"},
    {532, "正在加载资源..."},
    {533, "网络连接已断开，请重新登录"},

    // a name with a message, a system announcement
    {800, "<span class=greend>#1</span>：#2"},
    {801, "<span class=red>【系统公告】</span>#1"},

    // list loading, creation and reconnection
    {991, "松开加载数据"},
    {992, "正在加载数据..."},
    {993, "没有更多数据了"},
    {994, "正在创建，请稍候..."},
    {995, "创建失败，请重试"},
    {996, "网络不稳定，正在重新连接..."},
    {997, "重新连接成功"},
    {998, "重新连接失败，是否再次尝试？"},
    {999, "与服务器的连接已断开，请重新连接"},

    // menus and buttons: shop, heroes, levels, rankings, sign-in, energy, settings
    {1000, "商 城"},
    {1001, "英 雄"},
    {1002, "关 卡"},
    {1003, "排行榜"},
    {1004, "签 到"},
    {1005, "体 力"},
    {1006, "设 置"},
    {1007, "购 买"},
    {1008, "出 售"},
    {1009, "返 回"},
    {1010, "关 闭"},
    {1011, "领 取"},
    {1012, "已领取"},
    {1013, "充 值"},
    {1014, "钻石商店"},
    {1015, "金币商店"},
    {1016, "超值礼包"},
    {1017, "限时特惠"},
    {1018, "购买数量：#1"},
    {1019, "单价：<img src=public_icon_diamond_01.png />#1"},
    {1020, "英雄列表"},
    {1021, "英雄详情"},
    {1022, "升 级"},
    {1023, "进 阶"},
    {1024, "等级：#1"},
    {1025, "攻击：#1"},
    {1026, "生命：#1"},
    {1027, "技 能"},
    {1028, "上 阵"},
    {1029, "下 阵"},
    {1030, "第#1关"},
    {1031, "开始挑战"},
    {1032, "扫 荡"},
    {1033, "剩余次数：#1"},
    {1034, "通关奖励"},
    {1035, "通关第#1关后解锁"},
    {1036, "我的排名：#1"},
    {1037, "好友排行"},
    {1038, "全服排行"},
    {1039, "暂无排名"},
    {1040, "每日签到"},
    {1041, "已连续签到<span class=green>#1</span>天"},
    {1042, "今日已签到"},
    {1043, "补 签"},
    {1044, "累计签到奖励"},
    {1045, "体力不足"},
    {1046, "购买体力"},
    {1047, "体力：#1/#2"},
    {1049, "距离下次恢复：#1"},
    {1050, "体力已满"},
    {1051, "音 乐"},
    {1052, "音 效"},
    {1053, "开"},
    {1054, "关"},
    {1055, "语 言"},
    {1056, "联系客服"},
    {1057, "用户协议"},
    {1058, "切换账号"},
    {1059, "退出游戏"},
    {1060, "确定要退出游戏吗？"},
    {1061, "版本号：#1"},
    {1062, "清除缓存"},

    // level goals and rewards
    {2000, "关卡目标：在#1秒内获得<span class=green>#2</span>分"},
    {2001, "关卡目标：送走<span class=green>#1</span>个糖果球"},
    {2002, "关卡目标：达成<span class=green>#1</span>连击"},
    {2003, "关卡目标：进入<span class=green>#1</span>次狂热时间"},
    {2004, "关卡目标：收集<span class=green>#1</span>枚金币"},
    {2005, "目标达成！"},
    {2006, "目标未达成，再接再厉！"},
    {2007, "恭喜通关，获得以下奖励："},
    {2008, "获得金币<span class=green>×#1</span>"},
    {2009, "获得<img src=public_icon_diamond_01.png /><span class=green>×#1</span>"},
    {2010, "获得道具【#1】×#2"},
    {2011, "获得体力<span class=green_32>+#1</span>"},
    {2012, "首次通关额外奖励"},
    {2013, "三星通关奖励"},
    {2014, "获得星星：#1/3"},
    {2015, "新纪录！最高分<span class=red>#1</span>"},
    {2016, "最高连击：#1"},
    {2017, "本次得分：#1"},
    {2018, "奖励已放入背包"},
    {2019, "背包已满，奖励将通过邮件发放"},

    // the tutorial story
    {2020, "<span class=greend>糖果精灵：</span>\n欢迎来到糖果王国！我是守护这里的糖果精灵。\n \n"
           "最近，淘气的漩涡把王国里的糖果球都卷走了，你能帮帮我们吗？"},
    {2021,
     "<span class=greend>糖果精灵：</span>\n看，炮台正在发射糖果球！用手指按住屏幕，就能挡住飞来的糖果球。"},
    {2022,
     "<span class=greend>糖果精灵：</span>\n挡住糖果球之后，朝漩涡的方向轻轻一划，就能把它送进漩涡里。"},
    {2023, "<span class=green_32>小熊队长：</span>\n每送进一个糖果球都能得分，还能获得一枚金币！\n \n"
           "连续送进糖果球会形成<span class=red>连击</span>，分数会越来越高哦。"},
    {2024, "<span class=green_32>小熊队长：</span>\n糖果球碰到边缘就会消失，可要小心别让它们溜走！"},
    {2025, "<span class=greend>糖果精灵：</span>\n累计送进25个糖果球，就会进入<span "
           "class=red>狂热时间</span>！\n \n"
           "狂热时间里时钟会停下，得分还会翻倍！"},
    {2026,
     "<span class=red>黑洞博士：</span>\n哈哈哈，狂热时间里我的黑洞也会出现，它们会帮你吞掉更多糖果球！"},
    {2027,
     "<span class=green_32>小熊队长：</span>\n开始游戏前可以选择两个道具，它们能让你的分数更上一层楼。"},
    {2028, "<span class=green_32>小熊队长：</span>\n道具可以在幸运转盘中获得，每转一次需要<span "
           "class=green>500</span>金币。"},
    {2029,
     "<span class=greend>糖果精灵：</span>\n每局游戏会消耗一点体力，体力每5分钟恢复一点，最多储存5点。"},
    {2030, "<span class=red>黑洞博士：</span>\n体力不够的时候，也可以用金币把体力一次补满！"},
    {2031, "<span class=greend>糖果精灵：</span>\n一局游戏只有60秒，抓紧时间，争取打破最高纪录吧！"},
    {2032, "<span class=greend>糖果精灵：</span>\n准备好了吗？糖果王国的未来就拜托你了！\n "
           "\n出发吧，勇敢的守护者！"},

    // purchases and rewards in diamonds
    {10022, "是否花费<img src=public_icon_diamond_01.png /><span class=red>#1</span>购买#2？"},
    {10023, "钻石不足，是否前往充值？"},
    {10024, "购买成功，获得#1"},
    {10025, "购买失败，请稍后再试"},
    {10026, "是否花费<img src=public_icon_diamond_01.png /><span class=red>#1</span>补满体力？"},
    {10027, "是否花费<img src=public_icon_diamond_01.png /><span class=red>#1</span>补签一天？"},
    {10028, "是否花费<img src=public_icon_diamond_01.png /><span class=red>#1</span>刷新商店？"},
    {10029, "今日购买次数已用完"},
    {10030, "充值成功，获得<img src=public_icon_diamond_01.png /><span class=green>#1</span>"},
    {10031, "首次充值额外赠送<img src=public_icon_diamond_01.png /><span class=green>#1</span>"},
    {10032, "恭喜获得<img src=public_icon_diamond_01.png /><span class=green_32>×#1</span>"},
    {10033, "每日登录奖励：<img src=public_icon_diamond_01.png />#1"},
    {10034, "是否花费<img src=public_icon_diamond_01.png /><span class=red>#1</span>复活并继续挑战？"},

    // a silver-coin reward
    {100001, "恭喜获得银币<span class=greend>×#1</span>"},
};

// Owns the table that loadLanguageTable makes; `Language` is only a plain pointer to it. Being a
// local static, the holder is ready even when a text is asked for during the start-up of other
// static objects.
std::unique_ptr<language>& loaded() {
    static std::unique_ptr<language> table;
    return table;
}

} // namespace

// Copies the fixed entries into the map that `lookup` and `failure` search, so a text is found by
// id and not by its place in the array.
language::language() {
    for (const auto& [id, text] : TEXTS)
        texts.emplace(id, text);
}

std::string language::numberText(double v) {
    return numberToText(v);
}

// Turns a value into the plain text that `lookup` inserts. Strings are handled first, so they go
// in as they are and not through dump. Null becomes the empty text, which makes a placeholder
// disappear. Whatever is left, such as an array or object, is written in its dump form.
std::string language::argumentText(const Value& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return numberToText(v.get<double>());
    if (v.is_null()) return "";
    return v.dump();
}

// Gives the player something visible instead of an empty text: entry 1 followed by the id that was
// asked for, so an unknown 1048 shows that message ending in the id. It also raises a warning that
// names the id.
std::string language::failure(const std::string& idText) const {
    ASSERT("<Class Language>,id:< " + idText + " >is wrong number,can not get info!", DEBUG_WARN);
    // Searches the map directly and not through `lookup`, which would call `failure` again if
    // entry 1 were absent. In that case the id alone is returned.
    auto first = texts.find(1);
    return (first != texts.end() ? first->second : std::string()) + idText;
}

// Finds the text, then copies it piece by piece while replacing placeholders. Text 505 with the
// arguments "6" and "12" has its "#1" replaced by 6 and its "#2" by 12; with only "6", the "#2"
// stays in the result as written.
std::string language::lookup(double id, const std::vector<std::string>& args) const {
    auto it = texts.end();
    // The id arrives as a double, so it is checked before the cast. A fraction such as 2000.5
    // fails the floor test, as does NaN, which is not equal to itself. The range test turns away
    // infinities and numbers too large for an int, whose conversion would be undefined. All of
    // these leave `it` at the end and go to `failure`.
    if (id == std::floor(id) && id >= -2147483648.0 && id <= 2147483647.0) it = texts.find(int(id));
    if (it == texts.end()) return failure(numberToText(id));
    const std::string& text = it->second;
    // Without arguments the text is returned with its placeholders still in it, so a caller can
    // fetch the raw pattern.
    if (args.empty()) return text;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A placeholder is "#" and one digit from 1 to 9, so "#12" reads as argument 1 followed by
        // a plain "2", and "#0" is ordinary text. The last test keeps the index below within
        // `args`. Scanning byte by byte does not cut Chinese characters in UTF-8, because the
        // bytes of a multi-byte character never equal "#" or a digit.
        if (text[i] == '#' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' &&
            size_t(text[i + 1] - '0') <= args.size()) {
            // Digit 1 is element 0 of `args`, hence the subtraction of '1' here and of '0' in the
            // test above.
            out += args[size_t(text[i + 1] - '1')];
            // Steps over the digit; the loop's own increment then moves past it to the next
            // character.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Lets callers pass either a literal text or a reference to the table. Text that does not start
// with "##" comes back unchanged, and its arguments are not used even if it contains "#1". For
// "##505" the prefix is cut and 505 goes on to `lookup`.
std::string language::lookupText(const std::string& id, const std::vector<std::string>& args) const {
    if (id.compare(0, 2, "##") != 0) return id;
    std::string rest = id.substr(2);
    if (auto n = parseNumber(rest)) return lookup(*n, args);
    // Not a number after "##": no text can match it.
    return failure(rest);
}

// Builds a fresh table and makes it the current one. The old table is destroyed first, so pointers
// to it kept from an earlier call are no longer valid; read `Language` again after calling this.
// The result stays owned by the holder above and must not be deleted by the caller.
language* loadLanguageTable() {
    loaded().reset();
    loaded() = std::make_unique<language>();
    Language = loaded().get();
    return Language;
}

namespace {
// Loads the table on the first request, so the two functions below work without an explicit
// loadLanguageTable call. Once `Language` is set, that table is used and nothing is rebuilt.
const language& table() {
    return Language ? *Language : *loadLanguageTable();
}
} // namespace

// For callers that know the id: 1030 with the argument "5" gives "第5关". The result is a copy and
// outlives a reload of the table.
std::string getLanguage(double id, const std::vector<std::string>& args) {
    return table().lookup(id, args);
}

// For text that may or may not be a table reference, such as a label set from data: the "##"
// prefix decides, as lookupText describes.
std::string translateText(const std::string& text, const std::vector<std::string>& args) {
    return table().lookupText(text, args);
}
