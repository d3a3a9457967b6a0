// The reading engine on the data file the build makes (data/pinyin.dat).

#include "core/pinyin_reading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using core::PinyinStyle;
using core::PinyinTone;

// The build's data file, read once into 4-byte aligned memory.
const std::vector<std::uint32_t> &dataBytes() {
    static const std::vector<std::uint32_t> words = [] {
        std::ifstream f(LANTERNFIN_PINYIN_DATA, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), {});
        std::vector<std::uint32_t> w((bytes.size() + 3) / 4);
        std::memcpy(w.data(), bytes.data(), bytes.size());
        w.push_back(static_cast<std::uint32_t>(bytes.size())); // the true size, last
        return w;
    }();
    return words;
}

std::span<const unsigned char> fileSpan() {
    const auto &w = dataBytes();
    return {reinterpret_cast<const unsigned char *>(w.data()), w.back()};
}

const core::PinyinReadingData &data() {
    static const auto d = [] {
        core::Message why;
        auto opened = core::PinyinReadingData::open(fileSpan(), &why);
        if (!opened)
            ADD_FAILURE() << LANTERNFIN_PINYIN_DATA << ": " << why;
        return opened;
    }();
    return *d;
}

std::string read(std::string_view text, PinyinTone tone = PinyinTone::Marks, std::string separator = " ",
                 bool initials = false) {
    return core::readPinyin(text, data(), PinyinStyle{tone, std::move(separator), initials});
}

struct Case {
    const char *in;
    const char *out;
};

void expectAll(std::initializer_list<Case> cases, PinyinTone tone = PinyinTone::Marks) {
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(read(c.in, tone), c.out);
    }
}

TEST(PinyinReading, PolyphonesReadAsTheirWordReadsThem) {
    expectAll({{"银行", "yín háng"},
               {"行走", "xíng zǒu"},
               {"重庆", "chóng qìng"},
               {"重要", "zhòng yào"},
               {"长大", "zhǎng dà"},
               {"长度", "cháng dù"},
               {"音乐", "yīn yuè"},
               {"快乐", "kuài lè"},
               {"了解", "liǎo jiě"},
               {"好了", "hǎo le"},
               {"调查", "diào chá"},
               {"调整", "tiáo zhěng"},
               {"我去银行取钱", "wǒ qù yín háng qǔ qián"},
               {"他很快乐", "tā hěn kuài lè"},
               {"系统中的文件", "xì tǒng zhōng de wén jiàn"}, // no essay word 中的 zhòng dì
               {"您需要", "nín xū yào"},                      // not the table's xu1 yao1 combination
               {"什么", "shén me"},                           // Taiwan she2 replaced by the standard reading
               {"信息", "xìn xī"},
               {"日期", "rì qī"},
               {"但是", "dàn shì"},
               {"中國銀行", "zhōng guó yín háng"},
               {"處理", "chǔ lǐ"}}); // traditional text too
}

// Simplified characters that stand for several traditional ones of other readings: the word
// keeps the reading of its own traditional character.
TEST(PinyinReading, MergedCharactersReadAsTheirWordsCharacter) {
    expectAll({{"尽管", "jǐn guǎn"}, // 儘, not 盡 jìn
               {"尽可能", "jǐn kě néng"},
               {"尽力", "jìn lì"},
               {"舍弃", "shě qì"}, // 捨, not 宿舍 shè
               {"宿舍", "sù shè"},
               {"船只", "chuán zhī"}, // 隻, not 只 zhǐ
               {"只有", "zhǐ yǒu"},
               {"心脏", "xīn zàng"}, // 臟, not 髒 zāng
               {"肮脏", "āng zāng"},
               {"划船", "huá chuán"}, // 划, not 劃 huà
               {"计划", "jì huà"}});
}

// Where such a word is typed but not in the segmentation dictionary, it enters it: a measure
// word after a demonstrative (這隻), an adverb's 地; a longer word still wins (只是).
TEST(PinyinReading, MergedCharactersGiveTypedWordsTheirReading) {
    expectAll({{"这只猫", "zhè zhī māo"},
               {"那只狗很大", "nà zhī gǒu hěn dà"},
               {"一只手", "yì zhī shǒu"},
               {"这只是开始", "zhè zhǐ shì kāi shǐ"},
               {"简单地说", "jiǎn dān de shuō"}});
}

// Readings that differ in tone only: the Mainland's, where its text clearly prefers one.
TEST(PinyinReading, ToneVariantsTakeTheMainlandTone) {
    expectAll({{"口号", "kǒu hào"},
               {"看看", "kàn kàn"},
               {"着急", "zháo jí"},
               {"高中", "gāo zhōng"},
               {"角色", "jué sè"},     // two readings of other letters: the word's own stays
               {"相应", "xiāng yìng"}, // both tones common: the word's own stays
               {"强制", "qiáng zhì"},  // not the tone of the longer words that hold it (強制執行)
               {"强制转换", "qiáng zhì zhuǎn huàn"},
               {"勉强", "miǎn qiǎng"}}); // a word's own tone stays
}

// Words keyed through traditional text read as the Mainland reads them: Taiwan's tone of a
// traditional character (髮 fǎ) becomes that character's Mainland reading (fà), not the
// simplified character's first (发 fā); where terra also lists the neutral tone, that one.
TEST(PinyinReading, TaiwanTonesOfTraditionalWordsTakeTheMainlandReading) {
    expectAll({{"头发", "tóu fà"}, // as the labelled sentences read it, not Taiwan's fǎ
               {"理发", "lǐ fà"},
               {"白发", "bái fà"},
               {"理发店", "lǐ fà diàn"},
               {"剪发", "jiǎn fà"},
               {"发型", "fà xíng"},
               {"骨头", "gǔ tou"},
               {"发展", "fā zhǎn"}, // 發, whose reading 发 shares
               {"头发很长", "tóu fà hěn cháng"}});
}

// The standard lists only full tones for 子 and 头, yet as suffixes Mainland dictionaries read
// them in the neutral tone; words that carry a full tone keep it.
TEST(PinyinReading, NeutralSuffixesStayNeutral) {
    expectAll({{"孩子", "hái zi"},
               {"桌子", "zhuō zi"},
               {"椅子", "yǐ zi"},
               {"石头", "shí tou"},
               {"木头", "mù tou"},
               {"里头", "lǐ tou"},
               {"孩子们", "hái zi men"},
               {"子女", "zǐ nǚ"},
               {"电子", "diàn zǐ"},
               {"孔子", "kǒng zǐ"},
               {"头脑", "tóu nǎo"},
               {"知道", "zhī dào"}});
}

// Words the segmentation dictionary lacks but Mainland typists use, read as words; a rare
// word of the reading dictionary cuts nothing (中的 zhòng dì).
TEST(PinyinReading, TypedWordsOutsideTheSegmentationDictionaryReadAsWords) {
    expectAll({{"还钱", "huán qián"},
               {"我明天还钱", "wǒ míng tiān huán qián"},
               {"他还没还钱", "tā hái méi huán qián"},
               {"他长得很高", "tā zhǎng de hěn gāo"},
               {"她长得很漂亮", "tā zhǎng de hěn piào liàng"},
               {"会话中的活动", "huì huà zhōng de huó dòng"}});
}

// Words typists type with one spelling only, other than their characters' (得去 dei qu), read so
// where they stand whole; the words around them keep their split.
TEST(PinyinReading, WordsTypedOneWayReadAsTyped) {
    expectAll({{"我得去", "wǒ děi qù"},
               {"你得先走", "nǐ děi xiān zǒu"},
               {"重装系统", "chóng zhuāng xì tǒng"},
               {"把音量调至最大", "bǎ yīn liàng tiáo zhì zuì dà"},
               {"我明天还你", "wǒ míng tiān huán nǐ"},
               {"他是做这行的", "tā shì zuò zhè háng de"},
               {"打开命令行", "dǎ kāi mìng lìng háng"},
               {"取得去年的冠军", "qǔ dé qù nián de guàn jūn"},
               {"觉得有道理", "jué de yǒu dào lǐ"}});
}

// A longer phrase of the reading dictionary that typists do not list enters where its words
// would read it otherwise, and only there.
TEST(PinyinReading, UntypedPhrasesReadWholeWhereTheirWordsWouldNot) {
    expectAll({{"一行人", "yì xíng rén"},
               {"他们一行人来了", "tā men yì xíng rén lái le"},
               {"写一行字", "xiě yì háng zì"},
               {"银行人员", "yín háng rén yuán"}});
}

// A word's own reading yields to the input method's spelling only where that is typed clearly
// more often (模样 mu yang 474 times against mo yang 1392 keeps mú).
TEST(PinyinReading, AWordsOwnReadingYieldsOnlyToAClearlyMoreTypedSpelling) {
    expectAll({{"模样", "mú yàng"},
               {"他的模样", "tā de mú yàng"},
               {"标识", "biāo shí"}, // typed 2175 times against 124: respelled
               {"换行", "huàn háng"}});
}

// Polyphones the dictionary leaves open, read by their context: 为 as "is" against "for", and the
// common ones the labelled sentences teach; rarer characters as encyclopedic text reads them.
TEST(PinyinReading, PolyphonesStandingAloneAreReadByTheirContext) {
    expectAll({{"该市人口为五万人", "gāi shì rén kǒu wéi wǔ wàn rén"},
               {"他被晋升为中将", "tā bèi jìn shēng wéi zhōng jiàng"},
               {"这是为了和平", "zhè shì wèi le hé píng"},
               {"因为下雨", "yīn wèi xià yǔ"},
               {"他吃了饭", "tā chī le fàn"},
               {"了解情况", "liǎo jiě qíng kuàng"},
               {"他们都去了北京", "tā men dōu qù le běi jīng"},
               {"北京是中国的首都", "běi jīng shì zhōng guó de shǒu dū"},
               {"他把书还给了我", "tā bǎ shū huán gěi le wǒ"},
               {"他还没有来", "tā hái méi yǒu lái"},
               {"他将在明年毕业", "tā jiāng zài míng nián bì yè"},
               {"这条河很长", "zhè tiáo hé hěn cháng"},
               {"他当上了市长", "tā dāng shàng le shì zhǎng"},
               {"这种方法", "zhè zhǒng fāng fǎ"},
               {"他在种树", "tā zài zhòng shù"},
               {"他被调到北京", "tā bèi diào dào běi jīng"},
               {"我们相信你", "wǒ men xiāng xìn nǐ"},
               {"一行字", "yì háng zì"},
               {"他看着我", "tā kàn zhe wǒ"},
               {"他跑得很快", "tā pǎo de hěn kuài"},
               {"着急", "zháo jí"}});
}

TEST(PinyinReading, RarerPolyphonesReadAsEncyclopedicTextReadsThem) {
    expectAll({{"蒸馏", "zhēng liú"},
               {"什锦炒饭", "shí jǐn chǎo fàn"},
               {"他穿着夹克", "tā chuān zhe jiā kè"},
               {"试卷", "shì juàn"},
               {"边塞", "biān sài"},
               {"堵塞", "dǔ sè"},
               {"李晟是唐朝名将", "lǐ shèng shì táng cháo míng jiàng"},
               {"黄陂区", "huáng bēi qū"},
               {"他是裨将", "tā shì pí jiàng"},
               {"文蛤", "wén gé"},
               {"请帖", "qǐng tiě"},
               {"镐京", "hào jīng"},
               {"肖先生来了", "xiāo xiān shēng lái le"},
               {"欧什", "ōu shí"},
               {"洛什", "luò shí"},
               {"女儿", "nǚ ér"},
               // By themselves, where no other character says more.
               {"晟", "shèng"},
               {"忒", "tè"},
               {"陂", "bēi"},
               {"町", "tǐng"},
               {"帖", "tiě"},
               {"媛", "yuán"},
               {"镐", "hào"},
               {"裨", "pí"},
               {"杓", "sháo"},
               {"塞", "sāi"}, // common characters keep the dictionary's first reading
               {"什", "shén"}});
}

// Polyphones of everyday text, as the labelled web sentences teach them, beside those of
// encyclopedic text.
TEST(PinyinReading, PolyphonesOfEverydayTextReadAsItReadsThem) {
    expectAll({{"他塞给我一张纸条", "tā sāi gěi wǒ yì zhāng zhǐ tiáo"},
               {"交通堵塞", "jiāo tōng dǔ sè"},
               {"薄薄的一层", "báo báo de yì céng"},
               {"这张纸很薄", "zhè zhāng zhǐ hěn báo"},
               {"用皮筋扎头发", "yòng pí jīn zā tóu fà"},
               {"把袖子卷起来", "bǎ xiù zi juǎn qǐ lái"},
               {"倒一杯水", "dào yì bēi shuǐ"},
               {"闷热的天气", "mēn rè de tiān qì"},
               {"屋里很闷", "wū lǐ hěn mēn"},
               {"屋里很闷。", "wū lǐ hěn mēn。"},
               {"质量很差", "zhì liàng hěn chà"},
               {"铺上一层", "pū shàng yì céng"},
               {"门缝", "mén fèng"},
               {"撒了一地", "sǎ le yí dì"},
               {"这道题很难", "zhè dào tí hěn nán"},
               {"难民", "nàn mín"}});
}

// Words the labelled sentences read both ways (教会 "taught" and "the church", 落下 "left behind"
// and "fall", 兴起 "on a whim" and "the rise of", 背上 "carry on the back" and "on the back") are
// read by their polyphone's context, in everyday and in encyclopedic text.
TEST(PinyinReading, WordsReadBothWaysAreReadByTheirContext) {
    expectAll({{"老师教会了我游泳", "lǎo shī jiāo huì le wǒ yóu yǒng"},
               {"他每周都去教会做礼拜", "tā měi zhōu dōu qù jiào huì zuò lǐ bài"},
               {"该教会成立于1850年", "gāi jiào huì chéng lì yú 1850 nián"},
               {"他从来没有落下一节课", "tā cóng lái méi yǒu là xià yì jié kè"},
               {"树叶纷纷落下来", "shù yè fēn fēn luò xià lái"},
               {"他一时兴起买了一把吉他", "tā yì shí xìng qǐ mǎi le yì bǎ jí tā"},
               {"电子商务的兴起", "diàn zǐ shāng wù de xīng qǐ"},
               {"工业革命的兴起", "gōng yè gé mìng de xīng qǐ"},
               {"他背上书包就走了", "tā bēi shàng shū bāo jiù zǒu le"},
               {"猫跳到了我的背上", "māo tiào dào le wǒ de bèi shàng"}});
}

// A polyphone that is a run of one between digits, punctuation or quotes is read by its context
// model too (encyclopedic volumes and Shanghai's lanes, everyday quoted words); by itself, with
// nothing beside it, it keeps the dictionary's reading.
TEST(PinyinReading, PolyphonesBetweenOtherTextAreReadByTheirContext) {
    expectAll({{"这套书共有5卷12册", "zhè tào shū gòng yǒu 5 juàn 12 cè"},
               {"第3卷", "dì 3 juàn"},
               {"上海长乐路100弄", "shàng hǎi cháng lè lù 100 lòng"},
               {"住在石门一路82弄", "zhù zài shí mén yí lù 82 lòng"},
               {"用保鲜膜包起来“闷”一会儿", "yòng bǎo xiān mó bāo qǐ lái“mēn”yí huì er"},
               {"这件衣服“薄”得很", "zhè jiàn yī fú“báo”de hěn"},
               {"卷", "juǎn"},
               {"弄", "nòng"}});
}

// Beside characters that spell foreign names, a polyphone reads as transliterations read it (塞
// sài), in names the labelled sentences never saw; in everyday text it keeps its reading (sāi).
TEST(PinyinReading, PolyphonesInForeignNamesReadAsTransliterations) {
    expectAll({{"球员马塞洛", "qiú yuán mǎ sài luò"},
               {"作家塞林格", "zuò jiā sài lín gé"},
               {"斯塔塞克", "sī tǎ sài kè"},
               {"里塞托", "lǐ sài tuō"},
               {"他把纸塞在门缝里", "tā bǎ zhǐ sāi zài mén fèng lǐ"},
               {"耳朵塞上棉花", "ěr duǒ sāi shàng mián huā"},
               {"塞好瓶口", "sāi hǎo píng kǒu"}});
}

// At the start or end of a line, with little context, a model's bias (learnt where its character
// stands alone, which leans to the rarer readings) and what it learnt of the labelled sentences'
// starts do not overrule the dictionary's reading; a model that wins without them still decides.
TEST(PinyinReading, PolyphonesAtALinesEdgeNeedTheirContextToLeaveTheDictionarysReading) {
    expectAll({{"发了", "fā le"},
               {"他发了", "tā fā le"},
               {"发了一条消息", "fā le yì tiáo xiāo xī"},
               {"乐不思蜀", "lè bù sī shǔ"},
               {"乐极生悲", "lè jí shēng bēi"},
               {"得了", "dé le"},
               {"他乐不思蜀。", "tā lè bù sī shǔ。"},
               // Models that still win there.
               {"里塞托", "lǐ sài tuō"},
               {"斯塔塞克", "sī tǎ sài kè"},
               {"第3卷", "dì 3 juàn"},
               {"上海长乐路100弄", "shàng hǎi cháng lè lù 100 lòng"},
               {"撒了一地", "sǎ le yí dì"},
               {"他一时兴起", "tā yì shí xìng qǐ"}});
}

// Taiwan's tone that the reading dictionary gives a character in its words, where the labelled
// sentences read the Mainland's in several of them: every word of the character takes it, in
// both scripts, and the words whose tone is their own keep it.
TEST(PinyinReading, TaiwanTonesInWordsTakeTheTonesTheLabelsRead) {
    expectAll({{"两面夹击", "liǎng miàn jiā jī"},
               {"兩面夾擊", "liǎng miàn jiā jī"},
               {"夹层", "jiā céng"},
               {"派上用场", "pài shàng yòng chǎng"},
               {"停车场", "tíng chē chǎng"},
               {"場地", "chǎng dì"},
               {"蒸馏水", "zhēng liú shuǐ"},
               {"蒸餾水", "zhēng liú shuǐ"},
               // A tone names teach holds in names; everyday words keep theirs.
               {"塞尔维亚", "sài ěr wéi yà"},
               {"贝塞尔曲线", "bèi sài ěr qū xiàn"},
               {"把衣服塞进箱子里", "bǎ yī fú sāi jìn xiāng zi lǐ"},
               {"抽屉里塞满了东西", "chōu tì lǐ sāi mǎn le dōng xī"},
               {"挣扎", "zhēng zhá"},
               {"有点儿", "yǒu diǎn er"}});
}

// In transliterations a character reads as the labelled transliterations read it, where the
// dictionaries spell a name otherwise (塞尔维亚人 sè); everyday words keep their own readings.
TEST(PinyinReading, TransliterationsReadAsOtherTransliterations) {
    expectAll({{"他是塞尔维亚人", "tā shì sài ěr wéi yà rén"},
               {"塞爾維亞人", "sài ěr wéi yà rén"},
               {"伯特兰·拉塞尔", "bó tè lán·lā sài ěr"},
               {"森海塞尔耳机", "sēn hǎi sài ěr ěr jī"},
               {"克什米尔地区", "kè shí mǐ ěr dì qū"},
               {"阿布扎比", "ā bù zhā bǐ"},
               {"把书塞进书包", "bǎ shū sāi jìn shū bāo"},
               {"交通堵塞", "jiāo tōng dǔ sè"},
               {"你在干什么", "nǐ zài gàn shén me"},
               {"什锦炒饭", "shí jǐn chǎo fàn"},
               {"扎辫子", "zā biàn zi"},
               {"哈哈大笑", "hā hā dà xiào"}});
}

// 地 after an adverbial is the particle de; as the ground, a place, and inside its words, it stays dì.
TEST(PinyinReading, DiAfterAnAdverbialIsTheParticleDe) {
    expectAll({{"他成功地完成了任务", "tā chéng gōng de wán chéng le rèn wù"},
               {"经济不断地发展", "jīng jì bú duàn de fā zhǎn"},
               {"慢慢地走", "màn màn de zǒu"},
               {"轻轻地说", "qīng qīng de shuō"},
               {"他愉快地笑了", "tā yú kuài de xiào le"},
               {"创造性地提出", "chuàng zào xìng de tí chū"},
               {"他毫不犹豫地跳了下去", "tā háo bù yóu yù de tiào le xià qù"},
               {"認真地學習", "rèn zhēn de xué xí"},
               {"這塊地很大", "zhè kuài dì hěn dà"},
               {"在地上", "zài dì shàng"},
               {"成功地区", "chéng gōng dì qū"},
               {"所有地区", "suǒ yǒu dì qū"},
               {"湿地公园", "shī dì gōng yuán"},
               {"惊天动地", "jīng tiān dòng dì"},
               {"随时随地", "suí shí suí dì"},
               // words of manner jieba tags as nouns or verbs, and places it lists as words
               {"相反地，", "xiāng fǎn de，"},
               {"深入地研究", "shēn rù de yán jiū"},
               {"系统地学习", "xì tǒng de xué xí"},
               {"有计划地推进", "yǒu jì huà de tuī jìn"},
               {"部分地区", "bù fèn dì qū"},
               {"实际地址", "shí jì dì zhǐ"},
               {"目的地", "mù dì dì"},
               {"从甲地到乙地", "cóng jiǎ dì dào yǐ dì"},
               {"被告住所地法院", "bèi gào zhù suǒ dì fǎ yuàn"},
               {"她心地善良", "tā xīn dì shàn liáng"},
               {"耐心地等待", "nài xīn de děng dài"},
               {"突然晕倒在地。", "tū rán yūn dǎo zài dì。"},
               {"小心地，慢慢地", "xiǎo xīn de，màn màn de"},
               {"铺地砖", "pū dì zhuān"},
               {"地上铺着地毯", "dì shàng pū zhe dì tǎn"},
               {"这块地很肥", "zhè kuài dì hěn féi"},
               {"一天天地长大", "yì tiān tiān de zhǎng dà"},
               {"一点一点地进步", "yì diǎn yì diǎn de jìn bù"},
               {"大片大片地倒伏", "dà piàn dà piàn de dǎo fú"},
               {"庄稼成片地倒伏", "zhuāng jià chéng piàn de dǎo fú"},
               {"他“嘿嘿”地笑了", "tā“hēi hēi”de xiào le"},
               {"他慢慢地走了", "tā màn màn de zǒu le"},
               {"她伤心地离开了", "tā shāng xīn de lí kāi le"}});
}

// 为 next to a personal pronoun is "for" (wèi); after nouns, verbs and 它 it is the copula (wéi),
// and the words it starts keep their readings.
TEST(PinyinReading, WeiAfterAPersonalPronounIsFor) {
    expectAll({{"我们为客户提供优质的服务", "wǒ men wèi kè hù tí gōng yōu zhì de fú wù"},
               {"他为国家效力", "tā wèi guó jiā xiào lì"},
               {"我为你骄傲", "wǒ wèi nǐ jiāo ào"},
               {"大家为之欢呼", "dà jiā wèi zhī huān hū"},
               {"竭诚为您服务", "jié chéng wèi nín fú wù"},
               {"公司为他们提供培训", "gōng sī wèi tā men tí gōng péi xùn"},
               {"为人民服务", "wèi rén mín fú wù"},
               {"为我所用", "wéi wǒ suǒ yòng"},
               {"被他们称为英雄", "bèi tā men chēng wéi yīng xióng"},
               {"它为多年生草本植物", "tā wéi duō nián shēng cǎo běn zhí wù"},
               {"其为多年生草本植物", "qí wéi duō nián shēng cǎo běn zhí wù"},
               {"他为人正直", "tā wéi rén zhèng zhí"},
               {"你为什么不来", "nǐ wèi shén me bù lái"},
               {"该市人口为五万人", "gāi shì rén kǒu wéi wǔ wàn rén"}});
}

// 得 after an everyday verb or adjective links its complement (de); between its subject and a verb
// it is "must" (děi); as "obtain", in its words and before 了, it stays dé.
TEST(PinyinReading, DeLinksAComplementAndDeiIsMust) {
    expectAll({{"你说得对", "nǐ shuō de duì"},
               {"他说得对。", "tā shuō de duì。"},
               {"他跑得快", "tā pǎo de kuài"},
               {"他写得好", "tā xiě de hǎo"},
               {"这件事做得不错", "zhè jiàn shì zuò de bú cuò"},
               {"她唱得很好听", "tā chàng de hěn hǎo tīng"},
               {"他得走了", "tā děi zǒu le"},
               {"明天我们得早点出发", "míng tiān wǒ men děi zǎo diǎn chū fā"},
               {"总得有人做饭吧", "zǒng děi yǒu rén zuò fàn ba"},
               {"我得了解一下", "wǒ děi liǎo jiě yí xià"},
               {"他得到了奖励", "tā dé dào le jiǎng lì"},
               {"他获得了冠军", "tā huò dé le guàn jūn"},
               {"他得了冠军", "tā dé le guàn jūn"},
               {"他们取得了胜利", "tā men qǔ dé le shèng lì"},
               {"他就得到了", "tā jiù dé dào le"},
               {"我记得", "wǒ jì de"}});
}

// 数 is counting (shǔ) when it is done (数一数, 数数看), a number (shù) otherwise; 曾 before a title
// or after 姓 is the surname zēng, elsewhere "once" (céng).
TEST(PinyinReading, CountingShuAndTheSurnameZeng) {
    expectAll({{"数一数", "shǔ yì shǔ"},
               {"你数数看有几个", "nǐ shǔ shu kàn yǒu jǐ gè"},
               {"他数了数", "tā shǔ le shǔ"},
               {"数学很难", "shù xué hěn nán"},
               {"曾先生，你好", "zēng xiān shēng，nǐ hǎo"},
               {"曾女士来了", "zēng nǚ shì lái le"},
               {"曾老师", "zēng lǎo shī"},
               {"曾总", "zēng zǒng"},
               {"他姓曾", "tā xìng zēng"},
               {"他曾总结过经验", "tā céng zǒng jié guo jīng yàn"},
               {"我曾经去过", "wǒ céng jīng qù guò"},
               {"他不曾来过", "tā bù céng lái guò"},
               {"他曾是老师", "tā céng shì lǎo shī"}});
}

// Words the Mainland standard reads otherwise than the sources (data/standard-readings.txt):
// read so where they stand whole, and the characters keep their readings elsewhere.
TEST(PinyinReading, StandardReadingsHoldWhereTheWordStandsWhole) {
    expectAll({{"模具", "mú jù"},
               {"模板", "mú bǎn"},
               {"模具厂", "mú jù chǎng"},
               {"規模", "guī mó"},
               {"模范", "mó fàn"},
               {"数数", "shǔ shù"},
               {"六安", "lù ān"},
               {"安徽六安市", "ān huī lù ān shì"},
               {"六个", "liù gè"},
               {"乐亭", "lào tíng"},
               {"台州", "tāi zhōu"},
               {"用电钻打孔", "yòng diàn zuàn dǎ kǒng"},
               {"钻研问题", "zuān yán wèn tí"},
               {"伤口包扎好了", "shāng kǒu bāo zā hǎo le"},
               {"下载文件", "xià zài wén jiàn"},
               {"一年半载", "yì nián bàn zǎi"},
               {"声名狼藉", "shēng míng láng jí"},
               {"姓曾", "xìng zēng"},
               {"他姓单", "tā xìng shàn"},
               {"姓單", "xìng shàn"},
               {"他曾经来过", "tā céng jīng lái guò"},
               {"简单的问题", "jiǎn dān de wèn tí"},
               {"检查先生的房间", "jiǎn chá xiān shēng de fáng jiān"}});
}

// The words of spreadsheets, bank slips and accounts, where the sources give Taiwan's or another
// sense's reading: a rare word of the segmentation (行数, 首行) holds where it stands whole, and one
// labelled sentence (独立总行的, xíng) does not overturn the standard. Each beside a text where
// the same characters read otherwise.
TEST(PinyinReading, OfficeWordsReadAsTheStandardReadsThem) {
    expectAll({{"统计行数", "tǒng jì háng shù"},
               {"进行数字化", "jìn xíng shù zì huà"},
               {"冻结首行", "dòng jié shǒu háng"},
               {"首行缩进", "shǒu háng suō jìn"},
               {"调整行高和列宽", "tiáo zhěng háng gāo hé liè kuān"},
               {"进行高额补贴", "jìn xíng gāo é bǔ tiē"},
               {"删除空行", "shān chú kòng háng"},
               {"空行母", "kōng xíng mǔ"},
               {"航空行业", "háng kōng háng yè"},
               {"工商银行总行", "gōng shāng yín háng zǒng háng"},
               {"总行程", "zǒng xíng chéng"},
               {"按行排序", "àn háng pái xù"},
               {"按行程", "àn xíng chéng"},
               {"第10行次", "dì 10 háng cì"},
               {"其他应付款", "qí tā yīng fù kuǎn"},
               {"应付职工薪酬", "yīng fù zhí gōng xīn chóu"},
               {"疲于应付", "pí yú yìng fù"},
               {"应纳税所得额", "yīng nà shuì suǒ dé é"},
               {"应税收入", "yīng shuì shōu rù"},
               {"纳税调增", "nà shuì tiáo zēng"},
               {"资产重估", "zī chǎn chóng gū"},
               {"蔓延", "màn yán"},
               {"厚薄", "hòu báo"}, // the labels read it so in many sentences: they hold
               {"设为默认", "shè wéi mò rèn"},
               {"不能为空", "bù néng wéi kōng"},
               {"为客户服务", "wèi kè hù fú wù"},
               {"删除行", "shān chú háng"},
               {"删除行为", "shān chú xíng wéi"},
               {"当前行动", "dāng qián xíng dòng"},
               {"责任人", "zé rèn rén"},
               {"重命名文件", "chóng mìng míng wén jiàn"},
               {"调试程序", "tiáo shì chéng xù"},
               {"第几列", "dì jǐ liè"},
               {"婚假", "hūn jià"},
               {"发卡银行", "fā kǎ yín háng"},
               {"每段之间空一行", "měi duàn zhī jiān kòng yì háng"},
               {"应付了事", "yìng fù liǎo shì"},
               {"这个箱子很结实", "zhè gè xiāng zi hěn jiē shi"}});
}

// Rules of grammar the labelled sentences hold too few examples of: 行 counted after numerals is a
// row; 率 with nothing it could lead is a rate; 过 before an adjective is "too"; 发 is hair only
// beside the words for hair.
TEST(PinyinReading, RowsRatesTooAndTheVerbFa) {
    expectAll({{"第二行", "dì èr háng"},
               {"选中第一行到第十行", "xuǎn zhòng dì yī háng dào dì shí háng"},
               {"一百行", "yì bǎi háng"},
               {"五行", "wǔ xíng"},
               {"一行人", "yì xíng rén"},
               {"代表团一行抵达北京", "dài biǎo tuán yì xíng dǐ dá běi jīng"},
               {"他们一行十人", "tā men yì xíng shí rén"},
               {"只有一行", "zhǐ yǒu yì háng"},
               {"大家都称他为老王", "dà jiā dōu chēng tā wéi lǎo wáng"},
               {"选他们为代表", "xuǎn tā men wéi dài biǎo"},
               {"他为人民服务", "tā wèi rén mín fú wù"},
               {"借东西要记得还。", "jiè dōng xī yào jì de huán。"},
               {"我还没吃", "wǒ hái méi chī"},
               {"医生给他量了血压", "yī shēng gěi tā liáng le xuè yā"},
               {"就应该增加奶量了", "jiù yīng gāi zēng jiā nǎi liàng le"},
               {"把空调调到二十六度", "bǎ kōng tiáo tiáo dào èr shí liù dù"},
               {"把他调到销售部", "bǎ tā diào dào xiāo shòu bù"},
               {"出勤率", "chū qín lǜ"},
               {"本月出勤率很高", "běn yuè chū qín lǜ hěn gāo"},
               {"回款率为", "huí kuǎn lǜ wéi"},
               {"他率团出访", "tā shuài tuán chū fǎng"},
               {"粟裕率新四军", "sù yù shuài xīn sì jūn"},
               {"我明天发通知", "wǒ míng tiān fā tōng zhī"},
               {"发短信了吗", "fā duǎn xìn le ma"},
               {"今天发工资", "jīn tiān fā gōng zī"},
               {"黑头发", "hēi tóu fà"},
               {"卷发星人", "juǎn fà xīng rén"},
               {"理发", "lǐ fà"},
               {"文件过大，无法上传", "wén jiàn guò dà，wú fǎ shàng chuán"},
               {"温度过高", "wēn dù guò gāo"},
               {"服务端的程序", "fú wù duān de chéng xù"},
               {"图像处理程序", "tú xiàng chǔ lǐ chéng xù"},
               {"副秘书长", "fù mì shū zhǎng"},
               {"确定删除吗", "què dìng shān chú ma"},
               {"吗啡", "mǎ fēi"},
               {"麻烦你了", "má fán nǐ le"},
               {"去不了", "qù bù liǎo"},
               {"树上的知了", "shù shàng de zhī liǎo"},
               {"得换电池", "děi huàn diàn chí"},
               {"得第一", "dé dì yī"},
               {"得了吧", "dé le ba"},
               {"逾期未还", "yú qī wèi huán"},
               {"周末种菜", "zhōu mò zhòng cài"},
               {"今天长痘了", "jīn tiān zhǎng dòu le"},
               {"在家待着", "zài jiā dāi zhe"},
               {"期待着新的一年", "qī dài zhe xīn de yì nián"}});
}

// 着 after a verb of holding is the particle, not the 着 of 着手 and 着眼; 觉 near 睡 is sleep;
// 铺 after a number of li is a post station; V得了 says whether it can be done. Phrases jieba
// lists whole keep these readings, and the rules leave the words they do not reach alone.
TEST(PinyinReading, ZheAfterHoldingSleepPostStationsAndCanBeDone) {
    expectAll({{"他背着手走", "tā bèi zhe shǒu zǒu"},
               {"握着手", "wò zhe shǒu"},
               {"闭着眼", "bì zhe yǎn"},
               {"眯着眼", "mī zhe yǎn"},
               {"外面下着雨", "wài miàn xià zhe yǔ"},
               {"他着手准备", "tā zhuó shǒu zhǔn bèi"},
               {"从大处着眼", "cóng dà chù zhuó yǎn"},
               {"要着眼于长远", "yào zhuó yǎn yú cháng yuǎn"},
               {"晚上睡不着", "wǎn shàng shuì bù zháo"},
               {"睡个好觉", "shuì gè hǎo jiào"},
               {"周末睡大觉", "zhōu mò shuì dà jiào"},
               {"他睡着觉呢", "tā shuì zhe jiào ne"},
               {"一觉醒来", "yí jiào xǐng lái"},
               {"下午补觉", "xià wǔ bǔ jiào"},
               {"睡前觉得冷", "shuì qián jué de lěng"},
               {"他刚睡就觉出不对劲", "tā gāng shuì jiù jué chū bú duì jìn"},
               {"他睡了一大觉", "tā shuì le yí dà jiào"},
               {"觉醒", "jué xǐng"},
               {"途经十里铺", "tú jīng shí lǐ pù"},
               {"三十里铺村", "sān shí lǐ pù cūn"},
               {"铺路", "pū lù"},
               {"沿途十里铺着红地毯", "yán tú shí lǐ pū zhe hóng dì tǎn"},
               {"你来得了吗", "nǐ lái de liǎo ma"},
               {"走得了", "zǒu de liǎo"},
               {"他得了冠军", "tā dé le guàn jūn"},
               {"大家就晓得了", "dà jiā jiù xiǎo de le"},
               {"授驻藏大臣", "shòu zhù zàng dà chén"},
               {"迁将作少监", "qiān jiàng zuò shào jiàn"}});
}

// Everyday words the sources read otherwise than they are said (咋 zǎ, where the model of 咋 learnt
// zé from one Japanese place name), and 过 "too" before 旧 and 老.
TEST(PinyinReading, EverydayWordsAndCharactersOfFewLabels) {
    expectAll({{"咋了", "zǎ le"},
               {"你咋不说", "nǐ zǎ bù shuō"},
               {"抡起锤子", "lūn qǐ chuí zi"},
               {"咽不下这口气", "yàn bú xià zhè kǒu qì"},
               {"好长时间", "hǎo cháng shí jiān"},
               {"视频时长", "shì pín shí cháng"},
               {"你真没良心", "nǐ zhēn méi liáng xīn"},
               {"埋没良心", "mái mò liáng xīn"},
               {"他重重地摔了一跤", "tā zhòng zhòng de shuāi le yì jiāo"},
               {"困难重重", "kùn nán chóng chóng"},
               {"攒钱买房", "zǎn qián mǎi fáng"},
               {"上海闵行区", "shàng hǎi mǐn háng qū"},
               {"版本过旧", "bǎn běn guò jiù"},
               {"看得出来", "kàn de chū lái"},
               {"把衣服甩干", "bǎ yī fú shuǎi gān"},
               {"把菜盛到盘子里", "bǎ cài chéng dào pán zi lǐ"},
               {"把音量调到最大", "bǎ yīn liàng tiáo dào zuì dà"},
               {"他被调到北京", "tā bèi diào dào běi jīng"},
               {"从一数到十", "cóng yī shǔ dào shí"},
               {"家里有几只猫", "jiā li yǒu jǐ zhī māo"},
               {"下了一场雨", "xià le yì cháng yǔ"},
               {"和面", "huó miàn"},
               {"扇扇子", "shān shàn zi"},
               {"请了三天假", "qǐng le sān tiān jià"},
               {"放几天假吧", "fàng jǐ tiān jià ba"},
               {"这是个假的", "zhè shì gè jiǎ de"},
               {"去网吧", "qù wǎng bā"},
               {"流了点血", "liú le diǎn xiě"},
               {"鲜血", "xiān xuè"},
               {"买面的钱", "mǎi miàn de qián"},
               {"他打的电话", "tā dǎ de diàn huà"},
               {"队伍排得很长", "duì wǔ pái de hěn cháng"},
               {"只能有 62 个字符长。", "zhǐ néng yǒu 62 gè zì fú cháng。"},
               {"任副旅长，", "rèn fù lǚ zhǎng，"},
               {"出了一身汗", "chū le yì shēn hàn"},
               {"汗都出来了", "hàn dōu chū lái le"},
               {"满头大汗", "mǎn tóu dà hàn"},
               {"蒙古大汗忽必烈", "měng gǔ dà hán hū bì liè"},
               {"他把马系在树上", "tā bǎ mǎ jì zài shù shàng"},
               {"联系在一起", "lián xì zài yì qǐ"},
               {"股价创历史新高", "gǔ jià chuàng lì shǐ xīn gāo"},
               {"这是血的教训", "zhè shì xuè de jiào xùn"},
               {"他把拖拉机摇着了", "tā bǎ tuō lā jī yáo zháo le"},
               {"你多看看书吧", "nǐ duō kàn kàn shū ba"},
               {"回纥可汗", "huí hé kè hán"},
               {"明天得早起", "míng tiān děi zǎo qǐ"},
               {"这得多少钱", "zhè děi duō shǎo qián"},
               {"今天得了冠军", "jīn tiān dé le guàn jūn"},
               {"今天得到了消息", "jīn tiān dé dào le xiāo xī"},
               {"受得了", "shòu de liǎo"}});
}

// Verbs of the kitchen, the bank and the workshop that the models read by their nouns, the suffix
// 子 in the neutral tone, and where each rule stops (the second of each pair).
TEST(PinyinReading, EverydayVerbsMeasuresAndTheSuffixZi) {
    expectAll({{"他高兴地点了点头", "tā gāo xìng de diǎn le diǎn tóu"},
               {"我们要勇敢地面对困难", "wǒ men yào yǒng gǎn de miàn duì kùn nán"},
               {"积极地面对生活", "jī jí de miàn duì shēng huó"},
               {"贫困地区分布很广", "pín kùn dì qū fēn bù hěn guǎng"},
               {"占有重要地位", "zhàn yǒu zhòng yào dì wèi"},
               {"小弟弟在地上爬来爬去", "xiǎo dì dì zài dì shàng pá lái pá qù"},
               {"他还了一半的钱", "tā huán le yí bàn de qián"},
               {"这笔钱你得还", "zhè bǐ qián nǐ děi huán"},
               {"他还完成了任务", "tā hái wán chéng le rèn wù"},
               {"这还了得", "zhè hái liǎo de"},
               {"他来得很早", "tā lái de hěn zǎo"},
               {"他得的是慢性胃炎", "tā dé de shì màn xìng wèi yán"},
               {"这份合同得经过审核", "zhè fèn hé tóng děi jīng guò shěn hé"},
               {"这事得抓紧办", "zhè shì děi zhuā jǐn bàn"},
               {"记得按时吃药", "jì de àn shí chī yào"},
               {"公司为员工缴纳五险一金", "gōng sī wèi yuán gōng jiǎo nà wǔ xiǎn yì jīn"},
               {"以客户为中心提供服务", "yǐ kè hù wéi zhōng xīn tí gōng fú wù"},
               {"我数了好几遍都数错了", "wǒ shǔ le hǎo jǐ biàn dōu shǔ cuò le"},
               {"用浮点数来做比较", "yòng fú diǎn shù lái zuò bǐ jiào"},
               {"数来数去", "shǔ lái shǔ qù"},
               {"在数台机器上", "zài shù tái jī qì shàng"},
               {"把虾剥了壳再炒", "bǎ xiā bāo le ké zài chǎo"},
               {"剥削", "bō xuē"},
               {"这个轮子转得很快", "zhè gè lún zi zhuàn de hěn kuài"},
               {"他转过身", "tā zhuǎn guò shēn"},
               {"地球绕着太阳转", "dì qiú rào zhe tài yáng zhuàn"},
               {"她把钥匙落在家里了", "tā bǎ yào shi là zài jiā li le"},
               {"把目光落在他身上", "bǎ mù guāng luò zài tā shēn shàng"},
               {"东西落在出租车上了", "dōng xī là zài chū zū chē shàng le"},
               {"我的手机落在教室了", "wǒ de shǒu jī là zài jiào shì le"},
               {"文件落了一地", "wén jiàn luò le yí dì"},
               {"雪花落在地上", "xuě huā luò zài dì shàng"},
               {"衣服干了吗", "yī fú gān le ma"},
               {"这件衣服还没干", "zhè jiàn yī fú hái méi gān"},
               {"油漆还没干", "yóu qī hái méi gān"},
               {"他穿着湿衣服干了一天", "tā chuān zhe shī yī fú gàn le yì tiān"},
               {"活儿还没干", "huó er hái méi gàn"},
               {"头发长长了", "tóu fà zhǎng cháng le"},
               {"长长的头发", "cháng cháng de tóu fà"},
               {"我的电脑中病毒了", "wǒ de diàn nǎo zhòng bìng dú le"},
               {"电脑中了病毒", "diàn nǎo zhòng le bìng dú"},
               {"血液中病毒的含量", "xuè yè zhōng bìng dú de hán liàng"},
               {"他在地上铺了一块地毯", "tā zài dì shàng pū le yí kuài dì tǎn"},
               {"他换到上铺了", "tā huàn dào shàng pù le"},
               {"他背着父母偷偷去网吧", "tā bèi zhe fù mǔ tōu tōu qù wǎng bā"},
               {"他总是背着我做事", "tā zǒng shì bèi zhe wǒ zuò shì"},
               {"他背着孩子去医院", "tā bēi zhe hái zi qù yī yuàn"},
               {"你帮我看着行李", "nǐ bāng wǒ kān zhe xíng lǐ"},
               {"帮我看看", "bāng wǒ kàn kàn"},
               {"鸡圈里有十几只鸡", "jī juàn lǐ yǒu shí jǐ zhī jī"},
               {"十几只是开始", "shí jǐ zhǐ shì kāi shǐ"},
               {"他用刀把绳子割断了", "tā yòng dāo bǎ shéng zi gē duàn le"},
               {"他握住刀把", "tā wò zhù dāo bà"},
               {"他把担子挑起来了", "tā bǎ dàn zi tiāo qǐ lái le"},
               {"他挑起了家庭的重担", "tā tiāo qǐ le jiā tíng de zhòng dàn"},
               {"挑起战争", "tiǎo qǐ zhàn zhēng"},
               {"把帘子挑起来", "bǎ lián zi tiǎo qǐ lái"},
               {"他心里很闷", "tā xīn li hěn mèn"},
               {"屋里太闷了", "wū lǐ tài mēn le"},
               {"别闷在心里", "bié mēn zài xīn li"},
               {"你把钱还我", "nǐ bǎ qián huán wǒ"},
               {"他还我行我素", "tā hái wǒ xíng wǒ sù"},
               {"他一直把她当妹妹看", "tā yì zhí bǎ tā dàng mèi mèi kàn"},
               {"当我是学生的时候", "dāng wǒ shì xué shēng de shí hòu"},
               {"他冲我笑了笑", "tā chòng wǒ xiào le xiào"},
               {"我们俩处了三年", "wǒ men liǎ chǔ le sān nián"},
               {"这个箱子有多重？", "zhè gè xiāng zi yǒu duō zhòng？"},
               {"具有多重身份", "jù yǒu duō chóng shēn fèn"},
               {"至少得三个小时", "zhì shǎo děi sān gè xiǎo shí"},
               // Where the second review stopped them.
               {"学校为贫困学生发放助学金", "xué xiào wèi pín kùn xué shēng fā fàng zhù xué jīn"},
               {"我们班长一米八五", "wǒ men bān zhǎng yì mǐ bā wǔ"},
               {"我们把他请来当顾问", "wǒ men bǎ tā qǐng lái dāng gù wèn"},
               {"当你是初学者，", "dāng nǐ shì chū xué zhě，"},
               {"用开水冲你的奶粉", "yòng kāi shuǐ chōng nǐ de nǎi fěn"},
               {"他被调到宣传处了", "tā bèi diào dào xuān chuán chù le"},
               {"牛排要煎得五分熟", "niú pái yào jiān de wǔ fēn shú"},
               {"你估计得没错", "nǐ gū jì de méi cuò"},
               {"他至少得过两次冠军", "tā zhì shǎo dé guò liǎng cì guàn jūn"},
               {"账上的数我已经核对过了", "zhàng shàng de shù wǒ yǐ jīng hé duì guò le"},
               {"这笔钱转得过去吗", "zhè bǐ qián zhuǎn de guò qù ma"},
               {"你的贷款还上了吗", "nǐ de dài kuǎn huán shàng le ma"},
               {"下午单经理找我", "xià wǔ shàn jīng lǐ zhǎo wǒ"},
               {"区经理负责本片区", "qū jīng lǐ fù zé běn piàn qū"},
               {"此人身份多重，", "cǐ rén shēn fèn duō chóng，"},
               {"他走了一着好棋", "tā zǒu le yì zhāo hǎo qí"},
               {"她散着头发就出门了", "tā sǎn zhe tóu fà jiù chū mén le"},
               {"这里种着很多树", "zhè lǐ zhòng zhe hěn duō shù"},
               {"他给我盛了一大碗饭", "tā gěi wǒ chéng le yí dà wǎn fàn"},
               {"股价创了新高", "gǔ jià chuàng le xīn gāo"},
               {"可以分三期免息", "kě yǐ fēn sān qī miǎn xī"},
               {"墙角有一条很长的缝", "qiáng jiǎo yǒu yì tiáo hěn cháng de fèng"},
               {"开了几服中药", "kāi le jǐ fù zhōng yào"},
               {"牛肉要逆着纹路切", "niú ròu yào nì zhe wén lù qiē"},
               {"切不可大意", "qiè bù kě dà yì"},
               {"护士每天给他量三次体温", "hù shì měi tiān gěi tā liáng sān cì tǐ wēn"},
               {"这个房间长十米", "zhè gè fáng jiān cháng shí mǐ"},
               {"中国女排三比一战胜对手", "zhōng guó nǚ pái sān bǐ yī zhàn shèng duì shǒu"},
               {"这批货的不良率太高了", "zhè pī huò de bù liáng lǜ tài gāo le"},
               {"豆汁儿", "dòu zhī er"},
               {"他的鼻子流血了", "tā de bí zi liú xuè le"},
               {"这些种子发芽了", "zhè xiē zhǒng zi fā yá le"},
               {"过日子", "guò rì zi"},
               {"正人君子", "zhèng rén jūn zǐ"},
               {"我没收到验证码", "wǒ méi shōu dào yàn zhèng mǎ"},
               {"依法没收", "yī fǎ mò shōu"},
               {"两人的年龄相差十岁", "liǎng rén de nián líng xiāng chà shí suì"},
               {"干炒牛河", "gān chǎo niú hé"},
               {"他露了一手", "tā lòu le yì shǒu"},
               {"老来得子", "lǎo lái dé zǐ"},
               {"泥菩萨过江", "ní pú sà guò jiāng"},
               {"请单经理审批", "qǐng shàn jīng lǐ shěn pī"},
               {"解主任正在开会", "xiè zhǔ rèn zhèng zài kāi huì"},
               {"和查老师一起", "hé zhā lǎo shī yì qǐ"},
               {"我去查老师的资料", "wǒ qù chá lǎo shī de zī liào"},
               {"第三卷的内容", "dì sān juàn de nèi róng"},
               {"他的头发是卷的", "tā de tóu fà shì juǎn de"}});
}

// Encyclopedic text: titles of books and calligraphy, science and history, each rule beside
// where it stops.
TEST(PinyinReading, TitlesSurnamesAndTheWordsOfScience) {
    expectAll({{"《三国志》有《诸葛亮传》", "《sān guó zhì》yǒu《zhū gě liàng zhuàn》"},
               {"《列女传》", "《liè nǚ zhuàn》"},
               {"《宣传》", "《xuān chuán》"},
               {"《名不虚传》", "《míng bù xū chuán》"},
               {"他把消息传", "tā bǎ xiāo xī chuán"},
               {"工人在墙上钻了几个孔", "gōng rén zài qiáng shàng zuān le jǐ gè kǒng"},
               {"这两个数的差是十五", "zhè liǎng gè shù de chā shì shí wǔ"},
               {"农民用镐刨开冻土", "nóng mín yòng gǎo páo kāi dòng tǔ"},
               {"他在这场比赛中独得三十分", "tā zài zhè chǎng bǐ sài zhōng dú dé sān shí fēn"},
               {"每局比赛先得四分", "měi jú bǐ sài xiān dé sì fēn"},
               {"默认值为60", "mò rèn zhí wéi 60"},
               {"每个文件的倒数10行", "měi gè wén jiàn de dào shǔ 10 háng"},
               {"这条隧道长约五公里", "zhè tiáo suì dào cháng yuē wǔ gōng lǐ"},
               {"市长约见了他", "shì zhǎng yuē jiàn le tā"},
               {"液相色谱", "yè xiàng sè pǔ"},
               {"飞机着地了", "fēi jī zhuó dì le"},
               {"随着地铁进站", "suí zhe dì tiě jìn zhàn"},
               {"水分子", "shuǐ fēn zǐ"},
               {"单雄信是隋末名将", "shàn xióng xìn shì suí mò míng jiàng"},
               {"曾参与攻打", "céng cān yù gōng dǎ"},
               {"摩诃般若", "mó hē bō rě"},
               {"吐谷浑", "tǔ yù hún"},
               {"宫商角徵羽", "gōng shāng jué zhǐ yǔ"},
               // Where the rules stop: verbs before titles, nouns after measures, sons, looking down.
               {"查会计账目", "chá kuài jì zhàng mù"},
               {"接单师傅很快就到了", "jiē dān shī fù hěn kuài jiù dào le"},
               {"你写的这个数错了", "nǐ xiě de zhè gè shù cuò le"},
               {"在数场比赛中", "zài shù chǎng bǐ sài zhōng"},
               {"四周一片寂静", "sì zhōu yí piàn jì jìng"},
               {"每周一期", "měi zhōu yì qī"},
               {"他还上了大学", "tā hái shàng le dà xué"},
               {"他有一儿一女", "tā yǒu yì ér yì nǚ"},
               {"他盯着地，不说话", "tā dīng zhe dì，bù shuō huà"},
               {"银行为小微企业提供贷款", "yín háng wèi xiǎo wēi qǐ yè tí gōng dài kuǎn"},
               {"本课程的目标为培养学生解决问题",
                "běn kè chéng de mù biāo wéi péi yǎng xué shēng jiě jué wèn tí"}});
}

// Words of encyclopedic text that jieba cuts whole and no dictionary reads: Tibet, offices and
// capitals of history, generals, terms of science and music, and what stops them.
TEST(PinyinReading, HistoryTibetAndTheTermsNoDictionaryReads) {
    expectAll(
        {{"清军进藏，设驻藏大臣", "qīng jūn jìn zàng，shè zhù zàng dà chén"},
         {"藏宝图", "cáng bǎo tú"},
         {"他官至右都御史", "tā guān zhì yòu dū yù shǐ"},
         {"燕下都遗址", "yān xià dū yí zhǐ"},
         {"蜀将魏延", "shǔ jiàng wèi yán"},
         {"二万五千里长征", "èr wàn wǔ qiān lǐ cháng zhēng"},
         {"司礼监掌印太监", "sī lǐ jiàn zhǎng yìn tài jiàn"},
         {"本行政区域内", "běn xíng zhèng qū yù nèi"},
         {"祈求风调雨顺", "qí qiú fēng tiáo yǔ shùn"},
         {"一首器乐曲", "yì shǒu qì yuè qǔ"},
         {"黄曲霉毒素", "huáng qū méi dú sù"},
         {"相控阵雷达", "xiàng kòng zhèn léi dá"},
         {"残差平方和", "cán chā píng fāng hé"},
         {"倒在血泊中", "dǎo zài xuè pō zhōng"},
         {"等了十多分钟", "děng le shí duō fēn zhōng"},
         {"他考了九十多分", "tā kǎo le jiǔ shí duō fēn"},
         {"不得已而为之", "bù dé yǐ ér wéi zhī"},
         // Words terra reads as Taiwan does or as a name.
         {"美的东西", "měi de dōng xī"},
         {"值得一提的是", "zhí de yì tí de shì"},
         {"冰箱中的菜", "bīng xiāng zhōng de cài"},
         {"杯水车薪", "bēi shuǐ chē xīn"},
         {"塞纳河畔", "sài nà hé pàn"},
         // A state's general before 其 leads what is done to; names, 之 and 其实 keep the general.
         {"秦将其击败", "qín jiāng qí jī bài"},
         {"在这个问题上将有所突破", "zài zhè gè wèn tí shàng jiāng yǒu suǒ tū pò"},
         {"他在1955年被授予上将军衔", "tā zài 1955 nián bèi shòu yǔ shàng jiàng jūn xián"},
         {"在海军上将的指挥下", "zài hǎi jūn shàng jiàng de zhǐ huī xià"},
         {"这位上将有三个儿子", "zhè wèi shàng jiàng yǒu sān gè ér zi"},
         {"安装完成后，屏幕上将提示重启", "ān zhuāng wán chéng hòu，píng mù shàng jiāng tí shì chóng qǐ"},
         {"该文题为《论自由》", "gāi wén tí wéi《lùn zì yóu》"},
         {"以农业为主，以牧业为辅", "yǐ nóng yè wéi zhǔ，yǐ mù yè wéi fǔ"},
         {"主将之一", "zhǔ jiàng zhī yī"},
         {"大将其实", "dà jiàng qí shí"},
         {"地藏菩萨", "dì zàng pú sà"},
         {"这块地藏着宝贝", "zhè kuài dì cáng zhe bǎo bèi"}});
}

// Biographies, offices and species: 为 as "is", "made" and the doer of a passive, and as "for";
// exams, titles, measures and travelling parties.
TEST(PinyinReading, BiographiesOfficesAndSpecies) {
    expectAll(
        {{"苦槛蓝（学名：）为苦槛蓝科苦槛蓝属下的一个种。",
          "kǔ jiàn lán（xué míng：）wéi kǔ jiàn lán kē kǔ jiàn lán shǔ xià de yí gè zhǒng。"},
         {"朝廷任命他为知府", "cháo tíng rèn mìng tā wéi zhī fǔ"},
         {"册封其女为皇后", "cè fēng qí nǚ wéi huáng hòu"},
         {"他为唐太宗第九子", "tā wéi táng tài zōng dì jiǔ zǐ"},
         {"他为秦军所俘", "tā wéi qín jūn suǒ fú"},
         {"他为大将军长史", "tā wéi dà jiāng jūn zhǎng shǐ"},
         {"他为会稽山阴人", "tā wéi kuài jī shān yīn rén"},
         {"他少孤，好读书", "tā shào gū，hào dú shū"},
         {"单击后，", "dān jī hòu，"},
         {"查不了，", "chá bù liǎo，"},
         {"曾用名：", "céng yòng míng："},
         {"北京的胡同", "běi jīng de hú tòng"},
         {"胡同学，你好", "hú tóng xué，nǐ hǎo"},
         {"他一连累了三天", "tā yì lián lèi le sān tiān"},
         {"两名上将被撤职", "liǎng míng shàng jiàng bèi chè zhí"},
         {"在新的岗位上将继续", "zài xīn de gǎng wèi shàng jiāng jì xù"},
         {"发动机转速达到六千转。", "fā dòng jī zhuàn sù dá dào liù qiān zhuàn。"},
         {"该校以培养应用型人才见长", "gāi xiào yǐ péi yǎng yìng yòng xíng rén cái jiàn cháng"},
         {"总理一行经过长途跋涉到达灾区", "zǒng lǐ yì xíng jīng guò cháng tú bá shè dào dá zāi qū"},
         {"新铺村级公路已经通车", "xīn pū cūn jí gōng lù yǐ jīng tōng chē"},
         {"只为心上人", "zhǐ wèi xīn shàng rén"},
         {"将音量调为静音", "jiāng yīn liàng tiáo wéi jìng yīn"},
         {"调高分辨率", "tiáo gāo fēn biàn lǜ"},
         {"将他调为副局长", "jiāng tā diào wéi fù jú zhǎng"},
         {"老胡同意这个方案", "lǎo hú tóng yì zhè gè fāng àn"},
         {"上将它从 ext3 转换为 ext4", "shàng jiāng tā cóng ext3 zhuǎn huàn wéi ext4"},
         {"，为公司带来第一子", "，wèi gōng sī dài lái dì yī zǐ"},
         {"精英分子", "jīng yīng fèn zǐ"},
         {"十一斗地主比赛", "shí yī dòu dì zhǔ bǐ sài"},
         {"马家铺村隶属于湖南省", "mǎ jiā pù cūn lì shǔ yú hú nán shěng"},
         {"他们在乡下铺村路", "tā men zài xiāng xià pū cūn lù"},
         {"上海市长宁区", "shàng hǎi shì cháng níng qū"},
         {"南京六合区", "nán jīng lù hé qū"},
         {"每个分子由两个原子构成", "měi gè fēn zǐ yóu liǎng gè yuán zǐ gòu chéng"},
         {"那些腐败分子自绝于人民", "nà xiē fǔ bài fèn zǐ zì jué yú rén mín"},
         {"在伊拉克的恐怖主义分子", "zài yī lā kè de kǒng bù zhǔ yì fèn zǐ"},
         {"光速约为每秒三十万公里", "guāng sù yuē wéi měi miǎo sān shí wàn gōng lǐ"},
         {"7200转/分", "7200 zhuàn/fēn"},
         {"该石牌坊，为全国重点文物保护单位",
          "gāi shí pái fāng，wéi quán guó zhòng diǎn wén wù bǎo hù dān wèi"},
         {"他于1950年出生，为家中长子", "tā yú 1950 nián chū shēng，wéi jiā zhōng zhǎng zǐ"},
         {"该寺为纪念玄奘而建", "gāi sì wèi jì niàn xuán zàng ér jiàn"},
         {"他于康熙九年中进士", "tā yú kāng xī jiǔ nián zhòng jìn shì"},
         {"他被加封为太子少保", "tā bèi jiā fēng wéi tài zǐ shào bǎo"},
         {"参将一职始设于明代", "cān jiàng yì zhí shǐ shè yú míng dài"},
         {"他的书法以行书见长", "tā de shū fǎ yǐ xíng shū jiàn cháng"},
         {"晋国大夫赵盾", "jìn guó dà fū zhào dùn"},
         {"玄奘一行历经艰险到达天竺", "xuán zàng yì xíng lì jīng jiān xiǎn dào dá tiān zhú"},
         {"他一行三十余人", "tā yì xíng sān shí yú rén"},
         {"每分钟三千转", "měi fēn zhōng sān qiān zhuàn"},
         {"十斗为一斛", "shí dǒu wéi yì hú"},
         {"吴三桂降清后被封为平西王", "wú sān guì xiáng qīng hòu bèi fēng wéi píng xī wáng"},
         {"金帐汗国", "jīn zhàng hán guó"},
         {"曲靖市", "qū jìng shì"},
         // Where they stop: serving, a line of text, a turn of the eye, a doctor, growing.
         {"在他的帮助下，为一位老人送去了温暖",
          "zài tā de bāng zhù xià，wèi yí wèi lǎo rén sòng qù le wēn nuǎn"},
         {"老王可以为自己在网络上所说的任何一句话负责",
          "lǎo wáng kě yǐ wèi zì jǐ zài wǎng luò shàng suǒ shuō de rèn hé yí jù huà fù zé"},
         {"是以字节为单位而不是", "shì yǐ zì jié wéi dān wèi ér bú shì"},
         {"碑文一行二十字", "bēi wén yì háng èr shí zì"},
         {"一转眼", "yì zhuǎn yǎn"},
         {"王大夫给我看病", "wáng dài fū gěi wǒ kàn bìng"},
         {"孩子们个子见长", "hái zi men gè zi jiàn zhǎng"},
         {"以后孩子的个子见长了", "yǐ hòu hái zi de gè zi jiàn zhǎng le"},
         {"陈大夫今天不在", "chén dài fū jīn tiān bú zài"},
         {"也许大夫说得对", "yě xǔ dài fū shuō de duì"},
         {"在此基础上将与各方合作", "zài cǐ jī chǔ shàng jiāng yǔ gè fāng hé zuò"},
         {"这是为老人提供服务的机构之一", "zhè shì wèi lǎo rén tí gōng fú wù de jī gòu zhī yī"},
         {"礼拜天为孩子们准备了礼物", "lǐ bài tiān wèi hái zi men zhǔn bèi le lǐ wù"},
         {"他为孩子，付出了一切", "tā wèi hái zi，fù chū le yí qiè"},
         {"为该用户分配一个新口令", "wèi gāi yòng hù fēn pèi yí gè xīn kǒu lìng"},
         {"唯一担得起的人", "wéi yī dān de qǐ de rén"},
         {"输出一行经过处理的数据", "shū chū yì háng jīng guò chǔ lǐ de shù jù"},
         {"这条微博1000转的时候", "zhè tiáo wēi bó 1000 zhuǎn de shí hòu"},
         {"体重以肉眼可见的速度见长", "tǐ zhòng yǐ ròu yǎn kě jiàn de sù dù jiàn zhǎng"},
         {"一位中国大夫在非洲工作了十年", "yí wèi zhōng guó dài fū zài fēi zhōu gōng zuò le shí nián"},
         {"医院开设绿色通道，为儿科患者家属提供休息区",
          "yī yuàn kāi shè lǜ sè tōng dào，wèi ér kē huàn zhě jiā shǔ tí gōng xiū xī qū"},
         {"请为所选文件设置访问权限", "qǐng wèi suǒ xuǎn wén jiàn shè zhì fǎng wèn quán xiàn"},
         {"本项目的宗旨为促进交流而非盈利", "běn xiàng mù de zōng zhǐ wéi cù jìn jiāo liú ér fēi yíng lì"},
         {"万一斗不过他怎么办", "wàn yī dòu bú guò tā zěn me bàn"},
         {"文件中的每一行经过解析", "wén jiàn zhōng de měi yì háng jīng guò jiě xī"},
         {"这些药都过期了", "zhè xiē yào dōu guò qī le"},
         {"切记温度调得过低", "qiè jì wēn dù tiáo de guò dī"},
         {"该村年产稻谷三千担", "gāi cūn nián chǎn dào gǔ sān qiān dàn"},
         {"他一担任省长便", "tā yì dān rèn shěng zhǎng biàn"},
         {"他们还都是学生", "tā men hái dōu shì xué shēng"}});
}

// Money in capitals reads 陆 liù beside its fellows, and words met around the encyclopedic
// polyphones read as the standard reads them, each only where it stands whole.
TEST(PinyinReading, CapitalsClassicsAndKitchens) {
    expectAll({{"人民币陆佰陆拾陆元整", "rén mín bì liù bǎi liù shí liù yuán zhěng"},
               {"陆万元整", "liù wàn yuán zhěng"},
               {"人民币壹万陆仟元整", "rén mín bì yī wàn liù qiān yuán zhěng"},
               {"在大陆拾到钱包", "zài dà lù shí dào qián bāo"},
               {"着陆角度", "zhuó lù jiǎo dù"},
               {"陆万里", "lù wàn lǐ"},
               {"帝国大厦", "dì guó dà shà"},
               {"1955年被授予大将军衔", "1955 nián bèi shòu yǔ dà jiàng jūn xián"},
               {"对他寄予厚望", "duì tā jì yǔ hòu wàng"},
               {"他做事踏实", "tā zuò shì tā shi"},
               {"脚踏实地", "jiǎo tà shí dì"},
               {"古琴曲《梅花三弄》", "gǔ qín qǔ《méi huā sān nòng》"},
               {"赤芍与白芍", "chì sháo yǔ bái sháo"},
               {"出口的鱼干", "chū kǒu de yú gān"},
               {"献上洁白的哈达", "xiàn shàng jié bái de hǎ dá"},
               // 啦 ending a clause or said twice is the particle; cheers and names keep lā.
               {"我们赢啦！", "wǒ men yíng la！"},
               {"好啦好啦，别哭了", "hǎo la hǎo la，bié kū le"},
               {"啦啦队", "lā lā duì"},
               {"帮忙找迷你哆啦。", "bāng máng zhǎo mí nǐ duō lā。"},
               // Counted buildings and guns: zhuàng, gǎn; the pillar and the pole keep theirs.
               {"他在香港购入数幢唐楼", "tā zài xiāng gǎng gòu rù shù zhuàng táng lóu"},
               {"一座经幢", "yí zuò jīng chuáng"},
               {"他们只有两杆枪和几杆大旗", "tā men zhǐ yǒu liǎng gǎn qiāng hé jǐ gǎn dà qí"},
               {"这洞他打了五杆", "zhè dòng tā dǎ le wǔ gān"},
               {"长短枪两百余杆", "cháng duǎn qiāng liǎng bǎi yú gǎn"},
               // The surname 葛 before a given name, the vine before its kind; a wind's 劲, a capital's
               // 都, smoke's 呛, counted doors, lanes, rolls and rates.
               {"复旦大学教授葛兆光", "fù dàn dà xué jiào shòu gě zhào guāng"},
               {"蓬莱葛属", "péng lái gé shǔ"},
               {"征尘暗，霜风劲，悄边声", "zhēng chén àn，shuāng fēng jìng，qiǎo biān shēng"},
               {"以咸阳为都。", "yǐ xián yáng wéi dū。"},
               {"大家都。", "dà jiā dōu。"},
               {"浓烟呛得行人睁不开眼", "nóng yān qiàng de xíng rén zhēng bù kāi yǎn"},
               {"他喝水呛得直咳嗽", "tā hē shuǐ qiāng de zhí ké sòu"},
               {"入户门九十六樘", "rù hù mén jiǔ shí liù táng"},
               {"这条弄内设有印刷所", "zhè tiáo lòng nèi shè yǒu yìn shuā suǒ"},
               {"两卷胶带", "liǎng juǎn jiāo dài"},
               {"五里铺战役", "wǔ lǐ pù zhàn yì"},
               {"十里铺满鲜花", "shí lǐ pū mǎn xiān huā"},
               {"葛根本不知道", "gě gēn běn bù zhī dào"},
               {"他率最精锐的部队出发了", "tā shuài zuì jīng ruì de bù duì chū fā le"},
               {"这条弄不好", "zhè tiáo nòng bù hǎo"},
               {"十里铺完以后", "shí lǐ pū wán yǐ hòu"},
               {"烟雾里他被一口饭呛得直咳嗽", "yān wù lǐ tā bèi yì kǒu fàn qiāng de zhí ké sòu"},
               // The general made, a fork, a tuft of hair, the particle li; the pitchfork and miles stay.
               {"以卫青为将，", "yǐ wèi qīng wéi jiàng，"},
               {"松鼠在橡树的杈上搭窝", "sōng shǔ zài xiàng shù de chà shàng dā wō"},
               {"犁、耙、木杈", "lí、pá、mù chā"},
               {"鬓角留着一撮白发", "bìn jiǎo liú zhe yì zuǒ bái fà"},
               {"一撮盐", "yì cuō yán"},
               {"加一撮胡椒", "jiā yì cuō hú jiāo"},
               {"他用杈挑起一捆麦秸", "tā yòng chā tiǎo qǐ yì kǔn mài jiē"},
               {"一百多哩。", "yì bǎi duō lǐ。"},
               {"这事还早着哩。", "zhè shì hái zǎo zhe li。"},
               {"他跑了三百哩", "tā pǎo le sān bǎi lǐ"},
               {"79英哩", "79 yīng lǐ"},
               // Xiamen's 厦 alone, the building in its words; 教 before the ones taught.
               {"鹭岛是福建厦岛的别称", "lù dǎo shì fú jiàn xià dǎo de bié chēng"},
               {"高楼大厦", "gāo lóu dà shà"},
               {"将倾之厦，非一木所能支", "jiāng qīng zhī shà，fēi yí mù suǒ néng zhī"},
               {"受教村民都很感激", "shòu jiào cūn mín dōu hěn gǎn jī"},
               {"他在乡间教农民种植水稻", "tā zài xiāng jiān jiāo nóng mín zhòng zhí shuǐ dào"},
               {"一根杆子", "yì gēn gān zi"}});
}

// Measures and doors the segmentation took into words: counted rolls, guns and buildings, the
// door after 将; paving after a number of li.
TEST(PinyinReading, MeasuresAndDoorsInsideWords) {
    expectAll({{"他买了三卷纸", "tā mǎi le sān juǎn zhǐ"},
               {"这套书共三卷", "zhè tào shū gòng sān juàn"},
               {"第三卷收录了他的诗", "dì sān juàn shōu lù le tā de shī"},
               {"他扛着一杆枪", "tā káng zhe yì gǎn qiāng"},
               {"他打出一杆进洞", "tā dǎ chū yì gān jìn dòng"},
               {"幢幢高楼拔地而起", "zhuàng zhuàng gāo lóu bá dì ér qǐ"},
               {"人影幢幢", "rén yǐng chuáng chuáng"},
               {"这条路五里铺有沥青", "zhè tiáo lù wǔ lǐ pū yǒu lì qīng"},
               {"三里铺在地上的都是落叶", "sān lǐ pū zài dì shàng de dōu shì luò yè"},
               {"这三卷纸质文献很珍贵", "zhè sān juàn zhǐ zhì wén xiàn hěn zhēn guì"},
               {"请你将门关上", "qǐng nǐ jiāng mén guān shàng"},
               {"他将门推开了", "tā jiāng mén tuī kāi le"},
               {"将门出虎子", "jiàng mén chū hǔ zǐ"},
               {"他出身将门", "tā chū shēn jiàng mén"}});
}

// 为 opening a clause that ranks a thing is the copula; "very" after 得; several times; its land;
// dough mixed; those served.
TEST(PinyinReading, CopulaVeryAndDough) {
    expectAll(
        {{"沈阳北站位于沈河区，为东北地区重要的铁路枢纽",
          "shěn yáng běi zhàn wèi yú shěn hé qū，wéi dōng běi dì qū zhòng yào de tiě lù shū niǔ"},
         {"该公司成立于1998年，为国内最大的乳制品企业之一",
          "gāi gōng sī chéng lì yú 1998 nián，wéi guó nèi zuì dà de rǔ zhì pǐn qǐ yè zhī yī"},
         {"选拔子弟加以训练，为国家储备人才", "xuǎn bá zǐ dì jiā yǐ xùn liàn，wèi guó jiā chǔ bèi rén cái"},
         {"今天，为大家带来最新的消息", "jīn tiān，wèi dà jiā dài lái zuì xīn de xiāo xī"},
         {"我们竭诚服务，为客户提供最好的服务", "wǒ men jié chéng fú wù，wèi kè hù tí gōng zuì hǎo de fú wù"},
         {"她在决赛中发挥得十分出色", "tā zài jué sài zhōng fā huī de shí fēn chū sè"},
         {"投中得十分。", "tóu zhòng dé shí fēn。"},
         {"反复数遍方得洁白", "fǎn fù shù biàn fāng dé jié bái"},
         {"他数遍了所有人", "tā shǔ biàn le suǒ yǒu rén"},
         {"于其地置县", "yú qí dì zhì xiàn"},
         {"极其地痛苦", "jí qí de tòng kǔ"},
         {"加水和成面团", "jiā shuǐ huó chéng miàn tuán"},
         {"我和成都的朋友", "wǒ hé chéng dū de péng yǒu"},
         {"组委会为每位参赛选手提供食宿", "zǔ wěi huì wèi měi wèi cān sài xuǎn shǒu tí gōng shí sù"}});
}

// Founding, causing, counting animals, generals and surrender in histories, a part played, picks,
// troops led, the particle after a verb of two characters.
TEST(PinyinReading, HistoriesStagesAndTools) {
    expectAll({{"宋徽宗赵佶创瘦金体", "sòng huī zōng zhào jí chuàng shòu jīn tǐ"},
               {"卵巢囊肿微创手术", "luǎn cháo náng zhǒng wēi chuāng shǒu shù"},
               {"一句妙语引得全场哄堂大笑", "yí jù miào yǔ yǐn de quán chǎng hōng táng dà xiào"},
               {"哈佛燕京学社引得", "hā fó yān jīng xué shè yǐn dé"},
               {"湖面上栖息着三千只", "hú miàn shàng qī xī zhe sān qiān zhī"},
               {"这些参数只能被引用", "zhè xiē cān shù zhǐ néng bèi yǐn yòng"},
               {"唯一只有他", "wéi yī zhǐ yǒu tā"},
               {"明将袁崇焕据守宁远城", "míng jiàng yuán chóng huàn jù shǒu níng yuǎn chéng"},
               {"秦将其击败", "qín jiāng qí jī bài"},
               {"李陵力战兵尽，降于匈奴", "lǐ líng lì zhàn bīng jìn，xiáng yú xiōng nú"},
               {"刘禅出降", "liú shàn chū xiáng"},
               {"气温降于零下", "qì wēn jiàng yú líng xià"},
               {"他在剧中饰演的李白一角", "tā zài jù zhōng shì yǎn de lǐ bái yì jué"},
               {"工人抡镐刨开冻土", "gōng rén lún gǎo páo kāi dòng tǔ"},
               {"武王迁都于镐", "wǔ wáng qiān dū yú hào"},
               {"邓艾率偏师", "dèng ài shuài piān shī"},
               {"死亡率偏高", "sǐ wáng lǜ piān gāo"},
               {"雨林中生活着多种灵长类", "yǔ lín zhōng shēng huó zhe duō zhǒng líng zhǎng lèi"},
               {"在迷宫中钻来钻去", "zài mí gōng zhōng zuān lái zuān qù"},
               {"深得百姓爱戴", "shēn dé bǎi xìng ài dài"},
               {"他划着小船", "tā huá zhe xiǎo chuán"},
               {"计划着明年的事", "jì huà zhe míng nián de shì"},
               {"史载项羽才气过人", "shǐ zǎi xiàng yǔ cái qì guò rén"},
               {"1998年播出的《还珠格格》", "1998 nián bō chū de《huán zhū gé gé》"},
               {"希格斯玻色子", "xī gé sī bō sè zǐ"}});
}

// "Should" and answering, points scored, gains after a verb, surrender after the generals; the
// narrow edges the reviews found (wounds, indexes, the adverb 只, prices falling).
TEST(PinyinReading, ShouldScoresAndEdges) {
    expectAll({{"发烧时应多喝水", "fā shāo shí yīng duō hē shuǐ"},
               {"应普鲁士国王之邀", "yìng pǔ lǔ shì guó wáng zhī yāo"},
               {"他应了一声", "tā yìng le yì shēng"},
               {"找到相对应的文件", "zhǎo dào xiāng duì yìng de wén jiàn"},
               {"每局先得十一分者胜", "měi jú xiān dé shí yī fēn zhě shèng"},
               {"只要得十分就能晋级", "zhǐ yào dé shí fēn jiù néng jìn jí"},
               {"和珅深得乾隆帝宠信", "hé shēn shēn dé qián lóng dì chǒng xìn"},
               {"这条河深得很", "zhè tiáo hé shēn de hěn"},
               {"测得一回归年为365.2425日", "cè dé yì huí guī nián wéi 365.2425 rì"},
               {"这个仪器测得准不准", "zhè gè yí qì cè de zhǔn bù zhǔn"},
               {"诸将皆降，唯其一人坚守", "zhū jiàng jiē xiáng，wéi qí yī rén jiān shǒu"},
               {"物价皆降三成", "wù jià jiē jiàng sān chéng"},
               {"飞机降于秦皇岛机场", "fēi jī jiàng yú qín huáng dǎo jī chǎng"},
               {"韩将于下周举行大选", "hán jiāng yú xià zhōu jǔ xíng dà xuǎn"},
               {"老赵将王经理送到了机场", "lǎo zhào jiāng wáng jīng lǐ sòng dào le jī chǎng"},
               {"他身中三处箭创，血流不止", "tā shēn zhòng sān chù jiàn chuāng，xuè liú bù zhǐ"},
               {"契丹小字为耶律迭剌所创，是一种文字",
                "qì dān xiǎo zì wéi yē lǜ dié là suǒ chuàng，shì yì zhǒng wén zì"},
               {"书末引得按笔画排列", "shū mò yǐn dé àn bǐ huà pái liè"},
               {"去年公司亏了三千万只是开始", "qù nián gōng sī kuī le sān qiān wàn zhǐ shì kāi shǐ"},
               {"饰品店位于商场一角", "shì pǐn diàn wèi yú shāng chǎng yì jiǎo"},
               {"这颗钻来自南非", "zhè kē zuàn lái zì nán fēi"},
               {"仓库着了火", "cāng kù zháo le huǒ"},
               {"为城市发展作出重要的贡献", "wèi chéng shì fā zhǎn zuò chū zhòng yào de gòng xiàn"},
               {"她把钞票数遍", "tā bǎ chāo piào shǔ biàn"},
               {"全书三卷纸张泛黄", "quán shū sān juàn zhǐ zhāng fàn huáng"},
               {"我和成团长是老战友", "wǒ hé chéng tuán zhǎng shì lǎo zhàn yǒu"},
               {"鬼影幢幢的房间", "guǐ yǐng chuáng chuáng de fáng jiān"},
               {"他凭着将门关系升了职", "tā píng zhe jiàng mén guān xì shēng le zhí"},
               {"日军侵占东北三省", "rì jūn qīn zhàn dōng běi sān shěng"},
               {"用调制解调器上网", "yòng tiáo zhì jiě tiáo qì shàng wǎng"},
               {"他的长女是钢琴家", "tā de zhǎng nǚ shì gāng qín jiā"},
               {"应观众要求加演一场", "yìng guān zhòng yāo qiú jiā yǎn yì chǎng"},
               {"本店应季水果", "běn diàn yìng jì shuǐ guǒ"},
               {"屋里打扫得十二分干净", "wū lǐ dǎ sǎo de shí èr fēn gān jìng"},
               {"这口井深得吓人", "zhè kǒu jǐng shēn de xià rén"},
               {"他为流矢所创，不久病逝", "tā wéi liú shǐ suǒ chuāng，bù jiǔ bìng shì"},
               {"引得是一种检索工具", "yǐn dé shì yì zhǒng jiǎn suǒ gōng jù"},
               {"城内气温遂降", "chéng nèi qì wēn suì jiàng"},
               {"二十万只怕不够", "èr shí wàn zhǐ pà bú gòu"}});
}

// Everyday verbs the models read by their nouns: saving, soaking, planing, peeling, swallowing,
// tying, measuring, spinning; rain counted, a smell, an interjection, surnames before 某 and 老板.
TEST(PinyinReading, KitchensNewsAndChat) {
    expectAll({{"昨晚下了一场暴雨", "zuó wǎn xià le yì cháng bào yǔ"},
               {"今晚有一场球赛", "jīn wǎn yǒu yì chǎng qiú sài"},
               {"她攒了半年的零花钱", "tā zǎn le bàn nián de líng huā qián"},
               {"我自己攒了一台电脑", "wǒ zì jǐ cuán le yì tái diàn nǎo"},
               {"这家伙横得很", "zhè jiā huǒ hèng de hěn"},
               {"老人捋着花白的胡子", "lǎo rén lǚ zhe huā bái de hú zi"},
               {"枸杞泡水代茶", "gǒu qǐ pào shuǐ dài chá"},
               {"木工把木板刨得又平又光", "mù gōng bǎ mù bǎn bào de yòu píng yòu guāng"},
               {"在地里刨了个坑", "zài dì lǐ páo le gè kēng"},
               {"他臊得无地自容", "tā sào de wú dì zì róng"},
               {"厕所里臊得很", "cè suǒ lǐ sāo de hěn"},
               {"消防员腰系安全绳", "xiāo fáng yuán yāo jì ān quán shéng"},
               {"先把铅笔削好", "xiān bǎ qiān bǐ xiāo hǎo"},
               {"鱼刺卡在嗓子里，咽又咽不下", "yú cì qiǎ zài sǎng zi lǐ，yàn yòu yàn bú xià"},
               {"扁桃体位于口咽两侧", "biǎn táo tǐ wèi yú kǒu yān liǎng cè"},
               {"咋啦？", "zǎ la？"},
               {"王大夫给孩子量了体温", "wáng dài fū gěi hái zi liáng le tǐ wēn"},
               {"捕捉量过小", "bǔ zhuō liàng guò xiǎo"},
               {"榴莲的味道很冲", "liú lián de wèi dào hěn chòng"},
               {"他挑了一担水", "tā tiāo le yí dàn shuǐ"},
               {"手背肿得像个小馒头", "shǒu bèi zhǒng de xiàng gè xiǎo mán tóu"},
               {"甲、乙两人同时从A地出发", "jiǎ、yǐ liǎng rén tóng shí cóng A dì chū fā"},
               {"旋风卷着落叶打着转儿", "xuàn fēng juǎn zhe luò yè dǎ zhe zhuàn er"},
               {"护士为病人测量体温", "hù shì wèi bìng rén cè liáng tǐ wēn"},
               {"仇某驾驶无牌摩托车", "qiú mǒu jià shǐ wú pái mó tuō chē"},
               {"洗澡水不宜过烫", "xǐ zǎo shuǐ bù yí guò tàng"},
               {"蒙古大汗忽必烈", "měng gǔ dà hán hū bì liè"},
               {"十场比赛里有三场遇雨", "shí chǎng bǐ sài lǐ yǒu sān chǎng yù yǔ"},
               {"这笔横得太长了", "zhè bǐ héng de tài cháng le"},
               {"他用锄头刨着地里的红薯", "tā yòng chú tou páo zhe dì lǐ de hóng shǔ"},
               {"量出制入", "liàng chū zhì rù"},
               {"他一担起责任就不松手", "tā yì dān qǐ zé rèn jiù bù sōng shǒu"},
               {"千里地奔波", "qiān lǐ de bēn bō"},
               {"以身体不适为由请假", "yǐ shēn tǐ bú shì wéi yóu qǐng jià"},
               {"你可以为由此带来的不便道歉", "nǐ kě yǐ wèi yóu cǐ dài lái de bú biàn dào qiàn"},
               {"以总成绩241.7环摘得金牌", "yǐ zǒng chéng jì 241.7 huán zhāi dé jīn pái"},
               {"他摘得很快", "tā zhāi de hěn kuài"},
               {"我的就是这么弄好的", "wǒ de jiù shì zhè me nòng hǎo de"},
               {"他住在长乐路100弄", "tā zhù zài cháng lè lù 100 lòng"}});
}

TEST(PinyinReading, FieldsKitchensShopsAndSymptoms) {
    expectAll({{"老农下地刨土。", "lǎo nóng xià dì páo tǔ。"},
               {"孝子贤孙跪地叩首。", "xiào zǐ xián sūn guì dì kòu shǒu。"},
               {"他扛着锄头下地", "tā káng zhe chú tou xià dì"},
               {"他一个劲儿地往前跑", "tā yí gè jìn er de wǎng qián pǎo"},
               {"他打的去了机场", "tā dǎ dī qù le jī chǎng"},
               {"他打的人是谁", "tā dǎ de rén shì shuí"},
               {"一垧地合十五亩。", "yì shǎng dì hé shí wǔ mǔ。"},
               {"种谷子不如种糜子。", "zhòng gǔ zi bù rú zhòng méi zi。"},
               {"这种菜很好吃。", "zhè zhǒng cài hěn hǎo chī。"},
               {"把鸡块炸至金黄。", "bǎ jī kuài zhá zhì jīn huáng。"},
               {"炸药把桥炸毁了。", "zhà yào bǎ qiáo zhà huǐ le。"},
               {"炒花生容易炒糊。", "chǎo huā shēng róng yì chǎo hú。"},
               {"铁掌钉歪了。", "tiě zhǎng dìng wāi le。"},
               {"用钉掌握不好力度。", "yòng dīng zhǎng wò bù hǎo lì dù。"},
               {"麦秸垛码得整整齐齐。", "mài jiē duò mǎ de zhěng zhěng qí qí。"},
               {"一场透雨下来。", "yì cháng tòu yǔ xià lái。"},
               {"教练一遍遍地纠正他的姿势。", "jiào liàn yí biàn biàn de jiū zhèng tā de zī shì。"},
               {"高热和大汗。", "gāo rè hé dà hàn。"},
               {"蒙古大汗忽必烈", "měng gǔ dà hán hū bì liè"},
               {"拖雷和大汗窝阔台一同出征。", "tuō léi hé dà hán wō kuò tái yì tóng chū zhēng。"},
               {"扫扫地，擦擦桌子。", "sǎo sǎo dì，cā cā zhuō zi。"},
               {"饭糊了。", "fàn hú le。"},
               {"骨钉在体内会慢慢吸收。", "gǔ dīng zài tǐ nèi huì màn màn xī shōu。"},
               {"如将行李落在车厢内。", "rú jiāng xíng lǐ là zài chē xiāng nèi。"},
               {"新车前三千公里为磨合期。", "xīn chē qián sān qiān gōng lǐ wéi mó hé qī。"},
               {"两侧多为骑楼。", "liǎng cè duō wéi qí lóu。"},
               {"多为子女铺条路。", "duō wèi zǐ nǚ pū tiáo lù。"},
               {"他们多为生计奔波。", "tā men duō wèi shēng jì bēn bō。"},
               {"我亦为之动容。", "wǒ yì wèi zhī dòng róng。"},
               {"客服同意为其换货。", "kè fú tóng yì wèi qí huàn huò。"},
               {"被贬为黄州团练副使。", "bèi biǎn wéi huáng zhōu tuán liàn fù shǐ。"},
               {"无菌室里的益生菌", "wú jūn shì lǐ de yì shēng jūn"},
               {"数座桥梁被炸毁。", "shù zuò qiáo liáng bèi zhà huǐ。"},
               {"他数了数钱。", "tā shǔ le shǔ qián。"},
               {"常年没于水下。", "cháng nián mò yú shuǐ xià。"},
               {"他并没于会上发言。", "tā bìng méi yú huì shàng fā yán。"},
               {"两人见了面和好如初。", "liǎng rén jiàn le miàn hé hǎo rú chū。"},
               {"他买了面粉和好酒回家过年。", "tā mǎi le miàn fěn hé hǎo jiǔ huí jiā guò nián。"},
               {"把面和好，醒半个小时", "bǎ miàn huó hǎo，xǐng bàn gè xiǎo shí"},
               {"他们见面和好了", "tā men jiàn miàn hé hǎo le"},
               {"我还车时刻表都没查呢。", "wǒ hái chē shí kè biǎo dōu méi chá ne。"},
               {"这钉歪了。", "zhè dīng wāi le。"},
               {"教你怎么种花。", "jiāo nǐ zěn me zhòng huā。"},
               {"游客很多，为方便大家参观古迹。", "yóu kè hěn duō，wèi fāng biàn dà jiā cān guān gǔ jì。"},
               {"面团和得软硬适中。", "miàn tuán huó de ruǎn yìng shì zhōng。"},
               {"两人和好如初。", "liǎng rén hé hǎo rú chū。"},
               {"要求还车时加满油。", "yāo qiú huán chē shí jiā mǎn yóu。"},
               {"用柏枝熏制腊肉。", "yòng bǎi zhī xūn zhì là ròu。"},
               {"这天吃七种菜做的羹。", "zhè tiān chī qī zhǒng cài zuò de gēng。"},
               {"以每分钟三千转的速度离心。", "yǐ měi fēn zhōng sān qiān zhuàn de sù dù lí xīn。"},
               {"国务卿为政府的对外政策辩护。", "guó wù qīng wèi zhèng fǔ de duì wài zhèng cè biàn hù。"},
               {"崆峒山位于平凉西郊，为道教名山。", "kōng tóng shān wèi yú píng liáng xī jiāo，wéi dào jiào míng shān。"}});
}

TEST(PinyinReading, MatchesScoresAnswersAndSpinning) {
    expectAll({{"他划着了火柴", "tā huá zháo le huǒ chái"},
               {"打火机打着了", "dǎ huǒ jī dǎ zháo le"},
               {"就这么着了", "jiù zhè me zhāo le"},
               {"他们说着了解到情况", "tā men shuō zhe liǎo jiě dào qíng kuàng"},
               {"我得十分小心。", "wǒ děi shí fēn xiǎo xīn。"},
               {"他得十五分钟才能到。", "tā děi shí wǔ fēn zhōng cái néng dào。"},
               {"我敲了半天门，没人应。", "wǒ qiāo le bàn tiān mén，méi rén yīng。"},
               {"他打着了伞出门去了。", "tā dǎ zhe le sǎn chū mén qù le。"},
               {"把蜡烛点着。", "bǎ là zhú diǎn zháo。"},
               {"他把柴火烧着了", "tā bǎ chái huǒ shāo zháo le"},
               {"灯还点着。", "dēng hái diǎn zhe。"},
               {"他点着头说", "tā diǎn zhe tóu shuō"},
               {"他一走了事。", "tā yì zǒu liǎo shì。"},
               {"一罚了之", "yì fá liǎo zhī"},
               {"一看出了事", "yí kàn chū le shì"},
               {"你应多喝水。", "nǐ yīng duō hē shuǐ。"},
               {"他姓应。", "tā xìng yīng。"},
               {"陀螺越转越快。", "tuó luó yuè zhuàn yuè kuài。"},
               {"这条微博越转越多。", "zhè tiáo wēi bó yuè zhuǎn yuè duō。"},
               {"风向越转越快。", "fēng xiàng yuè zhuǎn yuè kuài。"},
               {"政府为农民修建了新房。", "zhèng fǔ wèi nóng mín xiū jiàn le xīn fáng。"},
               {"工会为工人谋福利。", "gōng huì wèi gōng rén móu fú lì。"},
               {"志愿者为灾区群众搭建了帐篷。", "zhì yuàn zhě wèi zāi qū qún zhòng dā jiàn le zhàng péng。"},
               {"他被评为优秀员工后获得了奖金。", "tā bèi píng wéi yōu xiù yuán gōng hòu huò dé le jiǎng jīn。"},
               {"她高兴得立刻跳了起来。", "tā gāo xìng de lì kè tiào le qǐ lái。"},
               {"房子得重新装修。", "fáng zi děi chóng xīn zhuāng xiū。"},
               {"冬天得多穿点衣服。", "dōng tiān děi duō chuān diǎn yī fú。"},
               {"这里贵得多。", "zhè lǐ guì de duō。"},
               {"他写得多好啊。", "tā xiě de duō hǎo a。"}});
}

// 一 keeps its own tone in dates, ordinals, ranks and sums.
TEST(PinyinReading, OneKeepsItsToneInDatesAndOrdinals) {
    expectAll({{"一月一日", "yī yuè yī rì"},
               {"五月一号", "wǔ yuè yī hào"},
               {"第一", "dì yī"},
               {"一九九一年", "yī jiǔ jiǔ yī nián"},
               {"每月一次", "měi yuè yí cì"}, // no date: the tone changes
               {"一日三餐", "yí rì sān cān"},
               {"一加一等于二", "yī jiā yī děng yú èr"}, // counted: no change
               {"从一到十", "cóng yī dào shí"},
               {"一到冬天", "yí dào dōng tiān"},
               {"再加一点盐", "zài jiā yì diǎn yán"},
               {"自从一到北京", "zì cóng yí dào běi jīng"},
               {"每周一至周五发车", "měi zhōu yī zhì zhōu wǔ fā chē"}, // Monday
               {"本规定自下周一起实施", "běn guī dìng zì xià zhōu yī qǐ shí shī"},
               {"每周一次", "měi zhōu yí cì"},
               {"小一号", "xiǎo yí hào"},
               {"以二比一获胜", "yǐ èr bǐ yī huò shèng"},
               {"他上一年级了", "tā shàng yī nián jí le"}, // the first of a rank
               {"荣获一等奖", "róng huò yī děng jiǎng"},
               {"一审判决", "yī shěn pàn jué"},
               {"在一楼大厅", "zài yī lóu dà tīng"},
               {"单位的一把手", "dān wèi de yī bǎ shǒu"},
               {"一年四季", "yì nián sì jì"},
               {"一等就是三天", "yì děng jiù shì sān tiān"},
               {"他一把手枪扔了", "tā yì bǎ shǒu qiāng rēng le"}});
}

// Which reading of a polyphone a word takes: the letters it is mostly typed with, in that
// reading's tone; a character alone takes the letters it is typed with far more often.
TEST(PinyinReading, PolyphonesTakeTheLettersTheirWordIsTypedWith) {
    expectAll({{"标识", "biāo shí"},
               {"文件标识", "wén jiàn biāo shí"},
               {"标志", "biāo zhì"},
               {"缺少换行符", "quē shǎo huàn háng fú"},
               {"换行", "huàn háng"},
               {"银行行长", "yín háng háng zhǎng"},
               {"行业", "háng yè"},
               {"自行", "zì xíng"},
               {"重置", "chóng zhì"},
               {"输出重定向", "shū chū chóng dìng xiàng"},
               {"重要", "zhòng yào"},
               {"流血", "liú xuè"},
               {"血", "xuè"},
               {"塞", "sāi"},
               {"黄埔", "huáng pǔ"},
               {"什", "shén"},
               {"谁", "shuí"},
               {"壳", "ké"},
               {"地壳", "dì qiào"},
               {"什么", "shén me"},
               {"知识", "zhī shí"},
               {"血压", "xuè yā"},
               {"说服", "shuō fú"},
               {"省会", "shěng huì"},
               {"角落", "jiǎo luò"},
               {"所长", "suǒ zhǎng"},
               {"还款", "huán kuǎn"},
               {"咖啡因", "kā fēi yīn"},
               {"通缉令", "tōng jī lìng"},
               {"没日没夜", "méi rì méi yè"},
               {"冘", "yín"}}); // the input method knows it by another reading only: its own stays
}

TEST(PinyinReading, OneAndBuChangeBeforeTheNextTone) {
    expectAll({{"一个", "yí gè"},
               {"一样", "yí yàng"},
               {"第一", "dì yī"},
               {"不对", "bú duì"},
               {"一天", "yì tiān"},
               {"一年", "yì nián"},
               {"一起", "yì qǐ"},
               {"不好", "bù hǎo"},
               {"不行", "bù xíng"},
               {"不是", "bú shì"},
               {"统一", "tǒng yī"},
               {"十一", "shí yī"},
               {"一九八四", "yī jiǔ bā sì"},
               {"一", "yī"},
               {"不", "bù"},
               {"一，二", "yī，èr"},
               {"不一定", "bù yí dìng"},
               {"一心一意", "yì xīn yí yì"}});
}

TEST(PinyinReading, UmlautIsWrittenUmlautInEveryStyle) {
    const struct {
        const char *in, *marks, *numbers, *none;
    } cases[] = {{"绿", "lǜ", "lü4", "lü"},
                 {"女", "nǚ", "nü3", "nü"},
                 {"略", "lüè", "lüe4", "lüe"},
                 {"绿色", "lǜ sè", "lü4 se4", "lü se"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(read(c.in, PinyinTone::Marks), c.marks);
        EXPECT_EQ(read(c.in, PinyinTone::Numbers), c.numbers);
        EXPECT_EQ(read(c.in, PinyinTone::None), c.none);
    }
}

TEST(PinyinReading, StylesSeparatorsAndInitials) {
    EXPECT_EQ(read("汉字", PinyinTone::Numbers), "han4 zi4");
    EXPECT_EQ(read("好了", PinyinTone::Numbers), "hao3 le5");
    EXPECT_EQ(read("汉字", PinyinTone::None), "han zi");
    EXPECT_EQ(read("汉字", PinyinTone::Marks, "-"), "hàn-zì");
    EXPECT_EQ(read("汉字", PinyinTone::Marks, ""), "hànzì");
    EXPECT_EQ(read("汉字", PinyinTone::Marks, " ", true), "h z");
    EXPECT_EQ(read("汉字", PinyinTone::Marks, "", true), "hz");
    EXPECT_EQ(read("绿", PinyinTone::Marks, "", true), "l");
    // The separator also stands between a syllable and letters next to it.
    EXPECT_EQ(read("汉字abc汉字", PinyinTone::Numbers, "_"), "han4_zi4_abc_han4_zi4");
}

TEST(PinyinReading, LettersAndDigitsStandApartFromSyllables) {
    struct Mixed {
        const char *in;
        const char *marks, *numbers, *none;
    };
    const Mixed cases[] = {
        {"他红了20年", "tā hóng le 20 nián", "ta1 hong2 le5 20 nian2", "ta hong le 20 nian"},
        {"打开Qt6和3个", "dǎ kāi Qt6 hé 3 gè", "da3 kai1 Qt6 he2 3 ge4", "da kai Qt6 he 3 ge"},
        // Punctuation and spaces already there stay as they are, and nothing is added next to them.
        {"第1章：总则", "dì 1 zhāng：zǒng zé", "di4 1 zhang1：zong3 ze2", "di 1 zhang：zong ze"},
        {"用 Qt 写", "yòng Qt xiě", "yong4 Qt xie3", "yong Qt xie"},
        {"(A)组", "(A)zǔ", "(A)zu3", "(A)zu"},
        {"v2.0版", "v2.0 bǎn", "v2.0 ban3", "v2.0 ban"},
        {"Café里", "Café lǐ", "Café li3", "Café li"}, // Latin letters beyond ASCII
        {"中-文", "zhōng-wén", "zhong1-wen2", "zhong-wen"},
    };
    for (const Mixed &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(read(c.in, PinyinTone::Marks), c.marks);
        EXPECT_EQ(read(c.in, PinyinTone::Numbers), c.numbers);
        EXPECT_EQ(read(c.in, PinyinTone::None), c.none);
    }
    // Without a separator nothing is added anywhere; initials are spaced as syllables are.
    EXPECT_EQ(read("他红了20年", PinyinTone::Numbers, ""), "ta1hong2le520nian2");
    EXPECT_EQ(read("打开Qt6和3个", PinyinTone::Marks, ""), "dǎkāiQt6hé3gè");
    EXPECT_EQ(read("他红了20年", PinyinTone::Marks, " ", true), "t h l 20 n");
}

// A separator of any length stands where a one-character one does, between syllables and next to
// letters and digits, in a long run as in a short one.
TEST(PinyinReading, SeparatorsOfEveryLengthStandWhereASpaceDoes) {
    std::string longRun;
    for (int i = 0; i < 300; ++i)
        longRun += "绿色的中文";
    for (const char *text : {"他红了20年，打开Qt6和3个", "汉", "绿庄ň", longRun.c_str()})
        for (const std::string &separator :
             {std::string(""), std::string("·"), std::string(15, '-'), std::string(16, '='),
              std::string(17, '+'), std::string("分隔符分隔符分隔符"), std::string(100, '~')})
            for (const PinyinTone tone : {PinyinTone::Marks, PinyinTone::Numbers, PinyinTone::None}) {
                SCOPED_TRACE(separator);
                std::string expected = read(text, tone, "|");
                std::string joined;
                for (char c : expected)
                    joined += c == '|' ? separator : std::string(1, c);
                EXPECT_EQ(read(text, tone, separator), joined);
            }
}

TEST(PinyinReading, ExtensionAAndBAndLevelTwoCharacters) {
    expectAll({{"㐀", "qiū"},
               {"㑇", "zhòu"},
               {"𠀀", "hē"},
               {"𠀁", "qī"}, // Extensions A and B
               {"亍", "chù"},
               {"丌", "jī"},
               {"匚", "fāng"},
               {"鑫", "xīn"}, // GB2312 level 2
               {"犇", "bēn"},
               {"詩", "shī"}});
}

TEST(PinyinReading, OtherTextPassesThroughInOrder) {
    expectAll({{"我爱Beijing 2008！你好，世界。", "wǒ ài Beijing 2008！nǐ hǎo，shì jiè。"},
               {"abc 123 ,.;", "abc 123 ,.;"},
               {"", ""},
               {"한국 😀 ä", "한국 😀 ä"},
               {"中\n国\r\n", "zhōng\nguó\r\n"},
               {"𠮷野家", "jí yě jiā"}, // 𠮷 reads as its variant 吉
               {"嗧野", "嗧yě"}});      // a character without a reading stays as it is
}

TEST(PinyinReading, CoversTheUnifiedBlockAndExtensionA) {
    auto share = [](char32_t from, char32_t to) {
        std::size_t n = 0;
        for (char32_t c = from; c <= to; ++c)
            n += data().hasReading(c);
        return double(n) / double(to - from + 1);
    };
    EXPECT_GE(share(0x4E00, 0x9FFF), 0.996);
    EXPECT_GE(share(0x3400, 0x4DBF), 0.878);
}

TEST(PinyinReading, StreamingInAnyPiecesGivesTheSameText) {
    const std::string text =
        "我去银行取钱，一个不对。Beijing 2008 第一\xF0\xA0\x80\x80长大了他以“阿明”“老猫”为笔名，以“稳”、“准”为原则"
        "\n曾荫权（1944年）见《全唐诗》卷七";
    const std::string whole = read(text);
    for (std::size_t piece : {1, 2, 3, 5, 7}) {
        SCOPED_TRACE(piece);
        core::PinyinReader reader(data(), {});
        std::string out, pending;
        for (std::size_t i = 0; i < text.size(); i += piece) {
            pending += text.substr(i, piece);
            const auto r = reader.feed(pending, out, false);
            ASSERT_TRUE(r.ok);
            pending.erase(0, r.consumed);
        }
        ASSERT_TRUE(reader.feed(pending, out, true).ok);
        EXPECT_EQ(out, whole);
    }
}

// One reader serves the lines of a file one after another (--lines): each text reads as it reads
// alone, with nothing carried over from the one before (no separator before a line's first letters,
// no word or 一 change across lines, an invalid byte replaced only where it stands).
TEST(PinyinReading, OneReaderReadsTextAfterTextAsEachReadsAlone) {
    const std::vector<std::string> texts = {"我去银行", "Qt6和3个", "一",      "样",    "汉字", "abc",
                                            "",         "\xFF一个", "行",      "以“甲", "”为国争光",
                                            "《甲》",   "卷七",     "曾荫权",  "（"};
    for (const PinyinTone tone : {PinyinTone::Marks, PinyinTone::Numbers, PinyinTone::None}) {
        const PinyinStyle style{tone, " ", false};
        core::PinyinReader reader(data(), style);
        for (const std::string &text : texts) {
            SCOPED_TRACE(text);
            std::string out;
            reader.readWhole(text, out);
            EXPECT_EQ(out, core::readPinyin(text, data(), style));
        }
    }
}

// 为 after a quotation: what was before its opening mark decides, over several quotations in a row,
// not across a line's end, nor where only a mark of another kind came before.
TEST(PinyinReading, WeiAfterAQuotationRemembersWhatTookIt) {
    expectAll({{"他以“阿明”“老猫”为笔名发表文章。", "tā yǐ“ā míng”“lǎo māo”wéi bǐ míng fā biǎo wén zhāng。"},
               {"古人以“稳”、“准”、“狠”为原则。", "gǔ rén yǐ“wěn”、“zhǔn”、“hěn”wéi yuán zé。"},
               {"以“甲”为国争光", "yǐ“jiǎ”wéi guó zhēng guāng"},
               {"以“甲\n”为国争光", "yǐ“jiǎ\n”wèi guó zhēng guāng"},
               {"以“甲”，“乙”为国争光", "yǐ“jiǎ”，“yǐ”wèi guó zhēng guāng"},
               {"可以“点赞”为大家加油", "kě yǐ“diǎn zàn”wèi dà jiā jiā yóu"},
               {"以色列“铁穹”为城市居民提供防护",
                "yǐ sè liè“tiě qióng”wèi chéng shì jū mín tí gōng fáng hù"},
               {"以“《甲》”为名", "yǐ“《jiǎ》”wéi míng"},
               {"“““““““““以“甲”为国争光", "“““““““““yǐ“jiǎ”wéi guó zhēng guāng"}});
}

// 行 háng: the bank on a slip (开户行 was kāi hù xíng) and a counted line or row after digits.
TEST(PinyinReading, HangForBanksOnSlipsAndCountedLines) {
    expectAll({
        {"开户行", "kāi hù háng"},
        {"收款行：工商银行", "shōu kuǎn háng：gōng shāng yín háng"},
        {"发卡行", "fā kǎ háng"},
        {"第3行", "dì 3 háng"},
        {"共100行", "gòng 100 háng"},
        {"10行代码", "10 háng dài mǎ"},
        {"2行1列", "2 háng 1 liè"},
        {"3行动", "3 xíng dòng"},                      // a word of its own after the digits
        {"少点，80行吗？", "shǎo diǎn，80 xíng ma？"}, // yes to an offer
        {"给你100行不行", "gěi nǐ 100 xíng bù xíng"},
        {"50行。", "50 xíng。"},
        {"行首", "háng shǒu"},
    });
}

// The pieces of a karaoke or formatted subtitle line read as their words read them joined, each
// written as it is written alone (no separator at a piece's start, letters and digits apart within
// it); one reader goes on to the next text as before.
TEST(PinyinReading, PiecesReadInTheirWordsEachWrittenAlone) {
    const struct {
        std::vector<std::string_view> pieces;
        std::vector<std::string> out;
    } cases[] = {
        {{"理", "发", "店"}, {"lǐ", "fà", "diàn"}}, // alone 发 is fā
        {{"银", "行"}, {"yín", "háng"}},            // alone 行 is xíng
        {{"一", "个"}, {"yí", "gè"}},               // the tone change across pieces
        {{"头发", "长了 ", "Qt6版"}, {"tóu fà", "zhǎng le ", "Qt6 bǎn"}},
        {{"", "行"}, {"", "xíng"}},
        {{"发"}, {"fā"}},
        {{"\xFF理", "发"}, {"\xEF\xBF\xBDlǐ", "fā"}}, // an invalid piece: each alone
        {{"理\xE5", "\x8F\x91"}, {"lǐ\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"}}, // a character cut
    };
    core::PinyinReader reader(data(), PinyinStyle{});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.out.back());
        EXPECT_EQ(reader.readPieces(c.pieces), c.out);
        std::string after;
        reader.readWhole("发", after);
        EXPECT_EQ(after, "fā");
    }
}

// A text of lines reads as its lines read one by one: nothing before a line break (a blank line,
// a space, punctuation) changes how the next line's polyphones read, so that a text cut at line
// ends across jobs reads as it reads whole.
TEST(PinyinReading, EachLineReadsAsItReadsAlone) {
    const std::vector<std::vector<std::string>> texts = {
        {"缺省设置为off(关闭).", "", "为套接字设置或接收数据."},
        {"他说：", "为了明天", "行"},
        {"abc ", "长大了"},
        {"3", "卷书", "中"},
        {"重", "", "", "为"},
        {"一\r", "为人民服务\r", "好"},
    };
    for (const auto &lines : texts) {
        std::string whole, alone;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            whole += lines[k] + (k + 1 < lines.size() ? "\n" : "");
            alone += read(lines[k]) + (k + 1 < lines.size() ? "\n" : "");
        }
        SCOPED_TRACE(whole);
        EXPECT_EQ(read(whole), alone);
    }
}

TEST(PinyinReading, LongRunsWithoutBreaksStayWhole) {
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "银行";
    const std::string out = read(text, PinyinTone::Numbers, "");
    std::string expected;
    for (int i = 0; i < 3000; ++i)
        expected += "yin2hang2";
    EXPECT_EQ(out, expected);
}

TEST(PinyinReading, InvalidUtf8StopsAfterWhatCameBefore) {
    core::PinyinReader reader(data(), {});
    std::string out;
    const auto r = reader.feed("汉字a\xFF汉", out, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.consumed, 7u);
    EXPECT_EQ(out, "hàn zì a");
    EXPECT_EQ(read("汉\xFF字"), "hàn\xEF\xBF\xBDzì");
    // Three-byte forms that are no character: a surrogate, an overlong 中.
    for (const std::string bad : {"汉\xED\xA0\x80", "汉\xE0\x80\xB8"}) {
        core::PinyinReader r2(data(), {});
        std::string o;
        const auto res = r2.feed(bad, o, true);
        EXPECT_FALSE(res.ok);
        EXPECT_EQ(res.consumed, 3u);
        EXPECT_EQ(o, "hàn");
    }
}

TEST(PinyinReadingData, RefusesWhatIsNotItsFile) {
    const auto good = fileSpan();
    std::vector<std::uint32_t> copy(dataBytes());
    auto *bytes = reinterpret_cast<unsigned char *>(copy.data());
    const struct {
        const char *what;
        std::size_t offset; // byte changed, or the size cut to when `cut`
        bool cut;
        const char *reason;
    } cases[] = {{"empty", 0, true, "too short"},
                 {"magic", 0, false, "not a pinyin data file"},
                 {"version", 8, false, "another format version"},
                 {"truncated", good.size() - 1, true, "damaged pinyin data (size)"},
                 {"a byte inside", good.size() / 2, false, "damaged pinyin data (checksum)"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(bytes, good.data(), good.size());
        std::size_t size = good.size();
        if (c.cut)
            size = c.offset;
        else
            bytes[c.offset] ^= 0x40;
        core::Message why;
        EXPECT_FALSE(core::PinyinReadingData::open({bytes, size}, &why));
        EXPECT_NE(why.in(core::Language::English).find(c.reason), std::string::npos) << why;
    }
    std::memcpy(bytes, good.data(), good.size());
    EXPECT_TRUE(core::PinyinReadingData::open({bytes, good.size()}));
    // The header names every source package, so that a data file tells what it was made from.
    for (const char *package :
         {"rime-data-terra-pinyin", "rime-data-pinyin-simp", "unicode-data", "python3-jieba"}) {
        SCOPED_TRACE(package);
        EXPECT_NE(data().info().find(package), std::string::npos);
    }
}

TEST(RenderSyllable, MarksGoWhereTheyAreWritten) {
    const Case cases[] = {{"hao3", "hǎo"},    {"lv4", "lǜ"}, {"lve4", "lüè"}, {"liu2", "liú"},
                          {"gui4", "guì"},    {"ou1", "ōu"}, {"xue2", "xué"}, {"er2", "ér"},
                          {"n2", "ń"},        {"m2", "ḿ"},   {"ng3", "ňg"},   {"zi5", "zi"},
                          {"jiong1", "jiōng"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(core::renderSyllable(c.in, PinyinTone::Marks), c.out);
    }
    EXPECT_EQ(core::renderSyllable("lv5", PinyinTone::Numbers), "lü5");
    EXPECT_EQ(core::renderSyllable("lv3", PinyinTone::None), "lü");
}

} // namespace

// Generals named by their state, careers, those taken as wives or monks, troops led, Tibet's 藏, and
// 为 opening a clause that says what a place is.
TEST(PinyinReading, GeneralsCareersAndTibet) {
    expectAll({{"魏将庞涓率军伐韩", "wèi jiàng páng juān shuài jūn fá hán"},
               {"楚将项燕战死", "chǔ jiàng xiàng yān zhàn sǐ"},
               {"清将蒙古分为内外两部", "qīng jiāng měng gǔ fēn wéi nèi wài liǎng bù"},
               {"国王便娶她为妻。", "guó wáng biàn qǔ tā wéi qī。"},
               {"她削发为尼。", "tā xuē fà wéi ní。"},
               {"他为妻子买了一件衣服。", "tā wèi qī zi mǎi le yí jiàn yī fú。"},
               {"单于率数百骑突围北走", "chán yú shuài shù bǎi qí tū wéi běi zǒu"},
               {"他率最精锐的部队出发了。", "tā shuài zuì jīng ruì de bù duì chū fā le。"},
               {"发病率军人中较高", "fā bìng lǜ jūn rén zhōng jiào gāo"},
               {"以战功累迁至枢密使", "yǐ zhàn gōng lěi qiān zhì shū mì shǐ"},
               {"累官至兵部尚书", "lěi guān zhì bīng bù shàng shū"},
               {"他太累了", "tā tài lèi le"},
               {"遭到藏军顽强抵抗", "zāo dào zàng jūn wán qiáng dǐ kàng"},
               {"藏缅语族", "zàng miǎn yǔ zú"},
               {"藏军火", "cáng jūn huǒ"},
               {"海拔两千米，为华南第一高峰。", "hǎi bá liǎng qiān mǐ，wéi huá nán dì yī gāo fēng。"},
               {"顺德今为佛山市辖区。", "shùn dé jīn wéi fó shān shì xiá qū。"},
               {"清末曾辟为对外通商口岸。", "qīng mò céng pì wéi duì wài tōng shāng kǒu àn。"},
               {"他捐了十万元，为村民修桥。", "tā juān le shí wàn yuán，wèi cūn mín xiū qiáo。"},
               {"该线开通，为中国第一条电气化铁路。",
                "gāi xiàn kāi tōng，wéi zhōng guó dì yī tiáo diàn qì huà tiě lù。"},
               {"乐毅伐齐，为燕国连下七十余城。", "yuè yì fá qí，wèi yān guó lián xià qī shí yú chéng。"},
               {"他现在吃点亏，为成功铺就道路。", "tā xiàn zài chī diǎn kuī，wèi chéng gōng pū jiù dào lù。"},
               {"天台宗以《法华经》为根本经典。", "tiān tāi zōng yǐ《fǎ huá jīng》wéi gēn běn jīng diǎn。"},
               {"“头陀”为梵语音译。", "“tóu tuó”wéi fàn yǔ yīn yì。"},
               {"“希望工程”为贫困地区的孩子提供帮助。",
                "“xī wàng gōng chéng”wèi pín kùn dì qū de hái zi tí gōng bāng zhù。"},
               {"（一）为保障安全，特制定本规定。", "（yī）wèi bǎo zhàng ān quán，tè zhì dìng běn guī dìng。"},
               {"貉为犬科貉属动物", "hé wéi quǎn kē hé shǔ dòng wù"},
               {"他为猫科动物拍了很多照片。", "tā wèi māo kē dòng wù pāi le hěn duō zhào piàn。"},
               {"“国家队”为国争光。", "“guó jiā duì”wèi guó zhēng guāng。"},
               {"他们以“保密”为挡箭牌拒绝公开。", "tā men yǐ“bǎo mì”wéi dǎng jiàn pái jù jué gōng kāi。"},
               {"邓拓以“马南邨”为笔名开设专栏。", "dèng tuò yǐ“mǎ nán cūn”wéi bǐ míng kāi shè zhuān lán。"},
               {"成吉思汗于1219年率军西征", "chéng jí sī hán yú 1219 nián shuài jūn xī zhēng"},
               {"该国的年率为百分之三", "gāi guó de nián lǜ wéi bǎi fēn zhī sān"},
               {"烧杯可用于盛放试剂", "shāo bēi kě yòng yú chéng fàng shì jì"},
               {"鲜花盛放", "xiān huā shèng fàng"},
               {"今为长治市屯留区。", "jīn wéi cháng zhì shì tún liú qū。"},
               {"一盘石磨，重达数百斤。", "yì pán shí mò，zhòng dá shù bǎi jīn。"},
               {"整改后重达标准", "zhěng gǎi hòu chóng dá biāo zhǔn"},
               {"通胀年率部分回落", "tōng zhàng nián lǜ bù fèn huí luò"},
               {"“光明行动”为贫困患者免费治疗眼病。",
                "“guāng míng xíng dòng”wèi pín kùn huàn zhě miǎn fèi zhì liáo yǎn bìng。"},
               {"他把“快递”为邻居代收了。", "tā bǎ“kuài dì”wèi lín jū dài shōu le。"},
               {"人少时好办事。", "rén shǎo shí hǎo bàn shì。"},
               {"泉河铺乡有森林公园", "quán hé pù xiāng yǒu sēn lín gōng yuán"},
               {"星天牛（学名：Anoplophora chinensis）为天牛科的甲虫。",
                "xīng tiān niú（xué míng：Anoplophora chinensis）wéi tiān niú kē de jiǎ chóng。"},
               {"我们要为学科的发展做贡献。", "wǒ men yào wèi xué kē de fā zhǎn zuò gòng xiàn。"},
               {"为犬科的宠物洗澡要注意水温。", "wèi quǎn kē de chǒng wù xǐ zǎo yào zhù yì shuǐ wēn。"},
               {"副总抱病率团出访欧洲。", "fù zǒng bào bìng shuài tuán chū fǎng ōu zhōu。"},
               {"延吉西站位于朝阳川镇", "yán jí xī zhàn wèi yú cháo yáng chuān zhèn"},
               {"一轮朝阳冉冉升起", "yì lún zhāo yáng rǎn rǎn shēng qǐ"},
               {"李白一角由他饰演", "lǐ bái yì jué yóu tā shì yǎn"},
               {"站得腿累立不住了。", "zhàn de tuǐ lèi lì bú zhù le。"},
               {"大破金兀术所率的骑兵", "dà pò jīn wù zhú suǒ shuài de qí bīng"},
               {"出勤率所占的比例", "chū qín lǜ suǒ zhàn de bǐ lì"},
               {"用沥青铺乡村公路。", "yòng lì qīng pū xiāng cūn gōng lù。"},
               {"连夜铺站前的临时通道。", "lián yè pū zhàn qián de lín shí tōng dào。"},
               {"北斗系统为军方提供定位服务", "běi dǒu xì tǒng wèi jūn fāng tí gōng dìng wèi fú wù"},
               {"这些包装盒受潮后不能重用。", "zhè xiē bāo zhuāng hé shòu cháo hòu bù néng chóng yòng。"},
               {"伤亡率最低的部队", "shāng wáng lǜ zuì dī de bù duì"},
               {"用电少时电价也低。", "yòng diàn shǎo shí diàn jià yě dī。"},
               {"这款内藏式摄像头很隐蔽。", "zhè kuǎn nèi cáng shì shè xiàng tóu hěn yǐn bì。"},
               {"匈奴日逐王降汉", "xiōng nú rì zhú wáng xiáng hàn"},
               {"气温降至零下", "qì wēn jiàng zhì líng xià"},
               {"受正祖重用", "shòu zhèng zǔ zhòng yòng"},
               {"代码重用", "dài mǎ chóng yòng"},
               {"范仲淹少时家贫", "fàn zhòng yān shào shí jiā pín"},
               {"分泌较少时", "fēn mì jiào shǎo shí"}});
}

TEST(PinyinReading, SurnamesOpeningALineAndNamesOfTheirOwn) {
    expectAll({{"曾荫权（1944年－），香港政治人物。", "zēng yìn quán（1944 nián－），xiāng gǎng zhèng zhì rén wù。"},
               {"仇士良（781年－843年），唐朝宦官。", "qiú shì liáng（781 nián－843 nián），táng cháo huàn guān。"},
               {"单霁翔（1954年－），江苏人。", "shàn jì xiáng（1954 nián－），jiāng sū rén。"},
               {"任航，男，汉族。", "rén háng，nán，hàn zú。"},
               {"区家麟，香港作家。", "ōu jiā lín，xiāng gǎng zuò jiā。"},
               {"解振华（1949年－），男。", "xiè zhèn huá（1949 nián－），nán。"},
               {"曾宪梓捐资办学", "zēng xiàn zǐ juān zī bàn xué"},
               {"单霁翔说", "shàn jì xiáng shuō"},
               // Not a name: a verb before its object, a pronoun, a word, a place.
               {"查资料，写报告。", "chá zī liào，xiě bào gào。"},
               {"解方程，求出x。", "jiě fāng chéng，qiú chū x。"},
               {"任你选，都一样。", "rèn nǐ xuǎn，dōu yí yàng。"},
               {"曾经，他很穷。", "céng jīng，tā hěn qióng。"},
               {"华来镇，是一个镇。", "huá lái zhèn，shì yí gè zhèn。"},
               {"他曾参加过比赛。", "tā céng cān jiā guò bǐ sài。"},
               {"华仔，今晚见。", "huá zǎi，jīn wǎn jiàn。"},
               {"了解振华机械厂的情况", "liǎo jiě zhèn huá jī xiè chǎng de qíng kuàng"},
               {"他在曾宪梓（1934年）之后", "tā zài zēng xiàn zǐ（1934 nián）zhī hòu"}});
}

TEST(PinyinReading, CraftsCapitalsAndClassicalNegation) {
    expectAll({{"该城几乎每天都要挨炸", "gāi chéng jī hū měi tiān dōu yào ái zhà"},
               {"用高丽纸糊窗", "yòng gāo lí zhǐ hú chuāng"},
               {"在窗缝处糊上纸条", "zài chuāng fèng chù hú shàng zhǐ tiáo"},
               {"先在钉尖上抹一点蜡", "xiān zài dīng jiān shàng mǒ yì diǎn là"},
               {"罐中盛有清水", "guàn zhōng chéng yǒu qīng shuǐ"},
               {"内盛炭化的粟粒", "nèi chéng tàn huà de sù lì"},
               {"这种文化盛行于唐代", "zhè zhǒng wén huà shèng xíng yú táng dài"},
               {"透镜存在球差、彗差和像差", "tòu jìng cún zài qiú chā、huì chā hé xiàng chā"},
               {"他长得像差生", "tā zhǎng de xiàng chà shēng"},
               {"北京人爱喝豆汁儿", "běi jīng rén ài hē dòu zhī er"},
               {"殷离化名蛛儿", "yīn lí huà míng zhū ér"},
               {"京都的老铺已传承数百年", "jīng dū de lǎo pù yǐ chuán chéng shù bǎi nián"},
               {"县境设铺十二处", "xiàn jìng shè pù shí èr chù"},
               {"每铺一层都要压实", "měi pū yì céng dōu yào yā shí"},
               {"被浓烟呛晕", "bèi nóng yān qiàng yūn"},
               {"他吃饭呛着了", "tā chī fàn qiāng zháo le"},
               {"由盛转衰", "yóu shèng zhuǎn shuāi"},
               {"赵衰是晋国大夫", "zhào cuī shì jìn guó dà fū"},
               {"靡室靡家", "mǐ shì mǐ jiā"},
               {"奢靡之风", "shē mí zhī fēng"},
               {"麦垛旁边", "mài duò páng biān"},
               {"城垛上插满旗帜", "chéng duǒ shàng chā mǎn qí zhì"},
               {"把城门楼扒掉", "bǎ chéng mén lóu bā diào"},
               {"扒手偷了钱包", "pá shǒu tōu le qián bāo"},
               {"李广利率军远征", "lǐ guǎng lì shuài jūn yuǎn zhēng"},
               {"利率下调", "lì lǜ xià tiáo"},
               {"累赠太师", "lěi zèng tài shī"},
               {"经藏、律藏和论藏", "jīng zàng、lǜ zàng hé lùn zàng"},
               {"洛阳为东都。", "luò yáng wéi dōng dū。"},
               {"明军攻入大都，", "míng jūn gōng rù dà dū，"},
               {"他们大都是学生", "tā men dà dōu shì xué shēng"},
               {"早上都去跑步", "zǎo shàng dōu qù pǎo bù"},
               {"所有程序在回复中都\n可以", "suǒ yǒu chéng xù zài huí fù zhōng dōu\nkě yǐ"},
               {"降魔杵", "xiáng mó chǔ"},
               {"租庸调制", "zū yōng diào zhì"},
               {"该镇自古为茶马古道上的重要驿站", "gāi zhèn zì gǔ wéi chá mǎ gǔ dào shàng de zhòng yào yì zhàn"},
               {"开篇，为盛唐乐府名篇。", "kāi piān，wéi shèng táng yuè fǔ míng piān。"},
               {"残本二百余册，为海内外收藏最多者。", "cán běn èr bǎi yú cè，wéi hǎi nèi wài shōu cáng zuì duō zhě。"},
               {"当地百姓为纪念其治水功绩，", "dāng dì bǎi xìng wèi jì niàn qí zhì shuǐ gōng jì，"},
               {"其宗旨为保护文物", "qí zōng zhǐ wéi bǎo hù wén wù"},
               {"以送料机构为研究对象", "yǐ sòng liào jī gòu wéi yán jiū duì xiàng"},
               {"北宋名相寇准", "běi sòng míng xiàng kòu zhǔn"},
               {"与登录名相联系的目录", "yǔ dēng lù míng xiāng lián xì de mù lù"},
               {"军入塞", "jūn rù sài"},
               {"豆腐坊", "dòu fǔ fáng"},
               {"桂圆干", "guì yuán gān"},
               {"皮货铺一度多达百余家", "pí huò pù yí dù duō dá bǎi yú jiā"},
               {"把布铺在桌上", "bǎ bù pū zài zhuō shàng"},
               {"守将开城而降", "shǒu jiàng kāi chéng ér xiáng"},
               {"从天而降", "cóng tiān ér jiàng"},
               {"上官婉儿是唐代女诗人", "shàng guān wǎn ér shì táng dài nǚ shī rén"},
               {"盖叫天，京剧演员", "gài jiào tiān，jīng jù yǎn yuán"},
               {"打地铺", "dǎ dì pù"},
               {"暖暖地铺洒在身上", "nuǎn nuǎn dì pū sǎ zài shēn shàng"},
               {"南京作为留都，", "nán jīng zuò wéi liú dū，"},
               {"合作《丹台春晓图》卷，", "hé zuò《dān tái chūn xiǎo tú》juàn，"},
               {"他把“花”卷起来", "tā bǎ“huā”juǎn qǐ lái"},
               {"东边的山", "dōng bian de shān"},
               {"伞兵自空中而降", "sǎn bīng zì kōng zhōng ér jiàng"},
               {"各国军费开支应声而降", "gè guó jūn fèi kāi zhī yìng shēng ér jiàng"},
               {"在蒸笼里先将糯米铺一层", "zài zhēng lóng lǐ xiān jiāng nuò mǐ pū yì céng"},
               {"全家老小拔萝卜干到深夜", "quán jiā lǎo xiǎo bá luó bo gàn dào shēn yè"},
               {"此药功效为促进血液循环", "cǐ yào gōng xiào wéi cù jìn xuè yè xún huán"},
               {"老师精选了十几首诗，为学生逐一讲解唐宋名篇。",
                "lǎo shī jīng xuǎn le shí jǐ shǒu shī，wèi xué shēng zhú yī jiǎng jiě táng sòng míng piān。"}});
}

TEST(PinyinReading, TibetCreeksCagesAndLanes) {
    expectAll({{"福康安率军入藏", "fú kāng ān shuài jūn rù zàng"},
               {"分布于藏东南地区", "fēn bù yú zàng dōng nán dì qū"},
               {"这部写经入藏国家图书馆", "zhè bù xiě jīng rù cáng guó jiā tú shū guǎn"},
               {"他把钱藏东西南北都找不到", "tā bǎ qián cáng dōng xī nán běi dōu zhǎo bú dào"},
               {"月饼盛在盘里", "yuè bǐng chéng zài pán lǐ"},
               {"先盛上一碗", "xiān chéng shàng yì wǎn"},
               {"他当场气炸了", "tā dāng chǎng qì zhà le"},
               {"纸扎匠人糊纸人", "zhǐ zhā jiàng rén hú zhǐ rén"},
               {"笔力劲挺", "bǐ lì jìng tǐng"},
               {"使西域诸国帖服", "shǐ xī yù zhū guó tiē fú"},
               {"沙河涌发源于白云山", "shā hé chōng fā yuán yú bái yún shān"},
               {"西涌海滩位于深圳", "xī chōng hǎi tān wèi yú shēn zhèn"},
               {"人潮涌来", "rén cháo yǒng lái"},
               {"泉水涌出", "quán shuǐ yǒng chū"},
               {"清兵将他槛送昆明", "qīng bīng jiāng tā jiàn sòng kūn míng"},
               {"游人可凭槛观鱼", "yóu rén kě píng jiàn guān yú"},
               {"门槛很高", "mén kǎn hěn gāo"},
               {"包含陈家宅、王家弄和张家桥", "bāo hán chén jiā zhái、wáng jiā lòng hé zhāng jiā qiáo"},
               {"王家弄堂", "wáng jiā lòng táng"},
               {"凡入藏文物均须登记", "fán rù cáng wén wù jūn xū dēng jì"},
               {"他们将入藏考察", "tā men jiāng rù zàng kǎo chá"},
               {"这是入藏的必经之路", "zhè shì rù zàng de bì jīng zhī lù"},
               {"老盛在厂里干了三十年", "lǎo shèng zài chǎng lǐ gàn le sān shí nián"},
               {"《传习录》卷上", "《chuán xí lù》juàn shàng"},
               {"“双十一”卷价格", "“shuāng shí yī”juǎn jià gé"},
               {"二十卷成书", "èr shí juàn chéng shū"},
               {"他司职左边锋", "tā sī zhí zuǒ biān fēng"},
               {"种师道是北宋名将", "chóng shī dào shì běi sòng míng jiàng"},
               {"光绪帝名载湉", "guāng xù dì míng zǎi tián"},
               {"魏晋名士常凭几而坐", "wèi jìn míng shì cháng píng jī ér zuò"},
               {"西乡隆盛在1877年发动西南战争", "xī xiāng lóng shèng zài 1877 nián fā dòng xī nán zhàn zhēng"},
               {"唐太宗在位期间重用魏征等大臣", "táng tài zōng zài wèi qī jiān zhòng yòng wèi zhēng děng dà chén"},
               {"史可法在扬州城破时拒降殉国", "shǐ kě fǎ zài yáng zhōu chéng pò shí jù xiáng xùn guó"},
               {"公司拒降薪", "gōng sī jù jiàng xīn"},
               {"物业公司却拒降。", "wù yè gōng sī què jù jiàng。"},
               {"油锅里炸鱼", "yóu guō lǐ zhá yú"},
               {"开山炸石", "kāi shān zhà shí"},
               {"马能通过汗腺大量排汗来散热", "mǎ néng tōng guò hàn xiàn dà liàng pái hàn lái sàn rè"},
               {"该井钻至8408米", "gāi jǐng zuān zhì 8408 mǐ"},
               {"元代以大都为首都", "yuán dài yǐ dà dū wéi shǒu dū"},
               {"这些人大都为农民", "zhè xiē rén dà dōu wéi nóng mín"},
               {"戚继光率“戚家军”屡败倭寇", "qī jì guāng shuài“qī jiā jūn”lǚ bài wō kòu"},
               {"城镇化率约为百分之七十", "chéng zhèn huà lǜ yuē wéi bǎi fēn zhī qī shí"},
               {"他率约三千人", "tā shuài yuē sān qiān rén"},
               {"她率两名助手前往上海", "tā shuài liǎng míng zhù shǒu qián wǎng shàng hǎi"},
               {"亲率五百人出征", "qīn shuài wǔ bǎi rén chū zhēng"},
               {"将波特率设为9600", "jiāng bō tè lǜ shè wéi 9600"},
               {"把采样率设成44100", "bǎ cǎi yàng lǜ shè chéng 44100"},
               {"晒制鱿鱼干和虾干", "shài zhì yóu yú gān hé xiā gān"},
               {"红旗泡水库", "hóng qí pāo shuǐ kù"},
               {"泡水代茶", "pào shuǐ dài chá"},
               {"陈寅恪为其撰写碑铭", "chén yín kè wèi qí zhuàn xiě bēi míng"},
               {"此人为其撰写的序言作者", "cǐ rén wéi qí zhuàn xiě de xù yán zuò zhě"},
               {"典当铺和钱庄", "diǎn dàng pù hé qián zhuāng"},
               {"薄姬是汉文帝的生母", "bó jī shì hàn wén dì de shēng mǔ"},
               {"青海省循化撒拉族自治县", "qīng hǎi shěng xún huà sā lā zú zì zhì xiàn"},
               {"周润发饰演的小马哥", "zhōu rùn fā shì yǎn de xiǎo mǎ gē"}});
}

// 哦 standing between marks is an interjection, ò realizing and ó asking; ending a clause after
// what it softens it is the neutral o; in words and as a verb it keeps its own reading.
TEST(PinyinReading, OhAsInterjectionAndAsParticle) {
    expectAll({{"你明天一定要来哦！", "nǐ míng tiān yí dìng yào lái o！"},
               {"这很重要哦。", "zhè hěn zhòng yào o。"},
               {"记得按时吃饭哦", "jì de àn shí chī fàn o"},
               {"哦，原来是你啊。", "ò，yuán lái shì nǐ a。"},
               {"哦？你怎么知道的？", "ó？nǐ zěn me zhī dào de？"},
               {"他哦了一声", "tā ò le yì shēng"},
               {"吟哦诗句", "yín é shī jù"}});
}

// 弄 after 家 that ends a word of its own (回家, 专家, 人家) is the doing, nòng, and so is 弄 that
// a segmentation took into 里弄 before what comes of it; the lanes keep lòng.
TEST(PinyinReading, DoingAtHomeAndTheLanes) {
    expectAll({{"他说晚饭回家弄，让我们先吃。", "tā shuō wǎn fàn huí jiā nòng，ràng wǒ men xiān chī。"},
               {"还是得交给专家弄。", "hái shì děi jiāo gěi zhuān jiā nòng。"},
               {"周末他一般在家弄饭", "zhōu mò tā yì bān zài jiā nòng fàn"},
               {"这些菜都是人家弄的", "zhè xiē cài dōu shì rén jiā nòng de"},
               {"他在宗祠里弄到一部族谱", "tā zài zōng cí lǐ nòng dào yí bù zú pǔ"},
               {"包含陈家宅、王家弄和张家桥", "bāo hán chén jiā zhái、wáng jiā lòng hé zhāng jiā qiáo"},
               {"住在里弄里", "zhù zài lǐ lòng lǐ"},
               {"里弄到处是人", "lǐ lòng dào chù shì rén"},
               {"长乐路100弄", "cháng lè lù 100 lòng"}});
}

// Fruit dried is gān after its word (草莓干, 柿子干), doing keeps gàn; 相 assisting and the old
// prefecture read xiàng in their words.
TEST(PinyinReading, DriedFruitAndAssisting) {
    expectAll({{"孩子最爱吃芒果干和草莓干。", "hái zi zuì ài chī máng guǒ gān hé cǎo méi gān。"},
               {"晒好的柿子干表面有一层白霜。", "shài hǎo de shì zi gān biǎo miàn yǒu yì céng bái shuāng。"},
               {"这孩子干活很卖力", "zhè hái zi gàn huó hěn mài lì"},
               {"草莓干净了吗", "cǎo méi gān jìng le ma"},
               {"其母相夫教子", "qí mǔ xiàng fū jiào zǐ"},
               {"部队相机行事", "bù duì xiàng jī xíng shì"},
               {"岳飞即为相州汤阴人", "yuè fēi jí wéi xiàng zhōu tāng yīn rén"},
               {"互相州际", "hù xiāng zhōu jì"}});
}

// Words of encyclopedic text that their characters or a shorter word read wrong: the launch
// centre is no hit (射中), blood sugar is xuè, the phoenix crown guān, the capital of porcelain dū.
TEST(PinyinReading, EncyclopedicWordsReadWhole) {
    expectAll({{"西昌卫星发射中心位于四川", "xī chāng wèi xīng fā shè zhōng xīn wèi yú sì chuān"},
               {"以十天干和十二地支依次相配", "yǐ shí tiān gān hé shí èr dì zhī yī cì xiāng pèi"},
               {"每天干完活回家", "měi tiān gàn wán huó huí jiā"},
               {"患者出现高血糖", "huàn zhě chū xiàn gāo xuè táng"},
               {"新娘头戴凤冠", "xīn niáng tóu dài fèng guān"},
               {"景德镇素有瓷都之称", "jǐng dé zhèn sù yǒu cí dū zhī chēng"},
               {"由万户长和百户长统领", "yóu wàn hù zhǎng hé bǎi hù zhǎng tǒng lǐng"},
               {"他考中了进士", "tā kǎo zhòng le jìn shì"},
               {"正在思考中", "zhèng zài sī kǎo zhōng"},
               {"历代帝王在此举行封禅大典", "lì dài dì wáng zài cǐ jǔ xíng fēng shàn dà diǎn"},
               {"推广秸秆还田技术", "tuī guǎng jiē gǎn huán tián jì shù"}});
}

// 卷 after a number is a volume, juàn, but rolls of paper or film and curling keep juǎn; 数
// before a measure of flowers or grains is several, shù; 为 after 大多 or 曾 opening what a thing is
// among others is the copula.
TEST(PinyinReading, VolumesCountedSeveralAndMostlyIs) {
    expectAll({{"《三国志》共六十五卷，", "《sān guó zhì》gòng liù shí wǔ juàn，"},
               {"三卷本长篇小说", "sān juàn běn cháng piān xiǎo shuō"},
               {"十卷卫生纸", "shí juǎn wèi shēng zhǐ"},
               {"一卷胶片", "yì juǎn jiāo piàn"},
               {"花单生或数朵簇生于叶腋", "huā dān shēng huò shù duǒ cù shēng yú yè yè"},
               {"数片叶子", "shù piàn yè zi"},
               {"这些建筑大多为中国现存最早的木构建筑之一。",
                "zhè xiē jiàn zhù dà duō wéi zhōng guó xiàn cún zuì zǎo de mù gòu jiàn zhù zhī yī。"},
               {"这里大多为村民修建的房屋。", "zhè lǐ dà duō wèi cūn mín xiū jiàn de fáng wū。"},
               {"他曾为国家队效力多年。", "tā céng wèi guó jiā duì xiào lì duō nián。"}});
}

// Law, finance, film and the classics: what is legitimate is dàng, the regulator jiān, casting
// jué; 为 before the workers served is "for".
TEST(PinyinReading, LawFinanceFilmAndClassics) {
    expectAll({{"判令其构成不正当竞争", "pàn lìng qí gòu chéng bú zhèng dàng jìng zhēng"},
               {"正当他要出门的时候", "zhèng dāng tā yào chū mén de shí hòu"},
               {"被证监会立案调查", "bèi zhèng jiān huì lì àn diào chá"},
               {"该剧因选角问题引发争议", "gāi jù yīn xuǎn jué wèn tí yǐn fā zhēng yì"},
               {"六艺指礼乐射御书数", "liù yì zhǐ lǐ yuè shè yù shū shù"},
               {"主张轻徭薄赋", "zhǔ zhāng qīng yáo bó fù"},
               {"千金散尽还复来", "qiān jīn sàn jìn huán fù lái"},
               {"用人单位应当依法为劳动者缴纳社会保险",
                "yòng rén dān wèi yīng dāng yī fǎ wèi láo dòng zhě jiǎo nà shè huì bǎo xiǎn"}});
}

// 钻 creeping back, in or to somewhere is zuān, the diamond's trade and its buying back zuàn;
// the diseases of blood read xuè.
TEST(PinyinReading, CreepingInAndDiseasesOfBlood) {
    expectAll({{"老鼠迅速钻回洞内", "lǎo shǔ xùn sù zuān huí dòng nèi"},
               {"蚯蚓在土壤中钻行", "qiū yǐn zài tǔ rǎng zhōng zuān xíng"},
               {"钻到桌子底下", "zuān dào zhuō zi dǐ xià"},
               {"钻行业", "zuàn háng yè"},
               {"这颗钻回收价", "zhè kē zuàn huí shōu jià"},
               {"缺乏维生素会导致坏血病", "quē fá wéi shēng sù huì dǎo zhì huài xuè bìng"},
               {"航母上的弹射器", "háng mǔ shàng de tán shè qì"}});
}

// 为 before a purpose and 而 is "for" whatever the purpose (为超度亡灵而创设, 为处理后台错误而调用),
// not after a verb that names nor in 以…为; opening what follows with the age a thing is of, or
// one of a kind with 的 before the clause ends, it is the copula.
TEST(PinyinReading, ForAPurposeAndOfAnAge) {
    expectAll({{"相传梁武帝为超度亡灵而创设水陆法会",
                "xiāng chuán liáng wǔ dì wèi chāo dù wáng líng ér chuàng shè shuǐ lù fǎ huì"},
               {"为处理后台错误而调用的命令", "wèi chǔ lǐ hòu tái cuò wù ér diào yòng de mìng lìng"},
               {"标记为非阻塞而", "biāo jì wéi fēi zǔ sè ér"},
               {"以字节为单位而计算", "yǐ zì jié wéi dān wèi ér jì suàn"},
               {"该城由三条平行的街道组成，为清代满城的遗存。",
                "gāi chéng yóu sān tiáo píng xíng de jiē dào zǔ chéng，wéi qīng dài mǎn chéng de yí cún。"},
               {"其故居位于上庄村，为一座典型的徽派民居。",
                "qí gù jū wèi yú shàng zhuāng cūn，wéi yí zuò diǎn xíng de huī pài mín jū。"},
               {"，为一座城市带来了活力", "，wèi yí zuò chéng shì dài lái le huó lì"},
               {"，为清代研究提供了资料", "，wèi qīng dài yán jiū tí gōng le zī liào"}});
}

// Blood in medicine is xuè, drawn for a test xiě; strips cut or rolled are long, cháng; the dough
// mixed huó.
TEST(PinyinReading, BloodStripsAndDough) {
    expectAll({{"以防体位性低血压导致跌倒", "yǐ fáng tǐ wèi xìng dī xuè yā dǎo zhì diē dǎo"},
               {"死于脑溢血", "sǐ yú nǎo yì xuè"},
               {"去医院抽血", "qù yī yuàn chōu xiě"},
               {"定期监测凝血酶原时间", "dìng qī jiān cè níng xuè méi yuán shí jiān"},
               {"将和好的面团切成长条", "jiāng huó hǎo de miàn tuán qiē chéng cháng tiáo"},
               {"卷成长条", "juǎn chéng cháng tiáo"},
               {"成长条件", "chéng zhǎng tiáo jiàn"},
               {"他们和好的消息", "tā men hé hǎo de xiāo xī"},
               {"野山参数量稀少", "yě shān shēn shù liàng xī shǎo"}});
}

// Years counted after a number are zǎi; 将 closing 名将 before what it names as another thing is
// jiāng; the 栅 of towns' quarters is zhà, of a transistor shān; a city's nickname in quotation
// marks is a capital, dū.
TEST(PinyinReading, YearsCountedNamingAndQuarters) {
    expectAll({{"鉴真终于在天宝十二载抵达日本", "jiàn zhēn zhōng yú zài tiān bǎo shí èr zǎi dǐ dá rì běn"},
               {"寒窗苦读十二载", "hán chuāng kǔ dú shí èr zǎi"},
               {"满载而归", "mǎn zài ér guī"},
               {"据此庙名将澳门称为", "jù cǐ miào míng jiāng ào mén chēng wéi"},
               {"这位名将被誉为战神", "zhè wèi míng jiàng bèi yù wéi zhàn shén"},
               {"乌镇分为东栅西栅", "wū zhèn fēn wéi dōng zhà xī zhà"},
               {"场效应管的栅极", "chǎng xiào yìng guǎn de shān jí"},
               {"以比干为文财神", "yǐ bǐ gān wéi wén cái shén"},
               {"景德镇素有“瓷都”之称", "jǐng dé zhèn sù yǒu“cí dū”zhī chēng"},
               {"他说“我们都”", "tā shuō“wǒ men dōu”"},
               {"“这些都”", "“zhè xiē dōu”"},
               {"日本分为一都一道二府", "rì běn fēn wéi yì dū yí dào èr fǔ"}});
}

// 为 before a clause in which nothing is done (no word of it a verb by the dictionary's parts of
// speech) is the copula; a verb, a thing counted after the first word, whom it serves, a 、 or a
// line's end keep "for".
TEST(PinyinReading, CopulaBeforeAClauseThatDoesNothing) {
    expectAll({{"华山位于陕西省华阴市，为五岳中的西岳，以险峻著称。",
                "huà shān wèi yú shǎn xī shěng huà yīn shì，wéi wǔ yuè zhōng de xī yuè，yǐ xiǎn jùn zhù chēng。"},
               {"该站为地下两层岛式站台车站，", "gāi zhàn wéi dì xià liǎng céng dǎo shì zhàn tái chē zhàn，"},
               {"此为北洋军的前身。", "cǐ wéi běi yáng jūn de qián shēn。"},
               {"来为数组赋值。", "lái wèi shù zǔ fù zhí。"},
               {"为一个目录定义一个别名。", "wèi yí gè mù lù dìng yì yí gè bié míng。"},
               {"因此，为不同端口、不同用户", "yīn cǐ，wèi bù tóng duān kǒu、bù tóng yòng hù"},
               {"不少戏迷连夜排队，为的就是一睹这部名剧。",
                "bù shǎo xì mí lián yè pái duì，wèi de jiù shì yì dǔ zhè bù míng jù。"},
               {"为国争光。", "wèi guó zhēng guāng。"}});
}

// 只 after digits counts where no verb follows; 中将 where it is no rank is 中 closing a place and
// the future, jiāng; 都 of Tokyo's metro and 卡住 read as the standard has them.
TEST(PinyinReading, CountedInDigitsAndTheFutureAfterAPlace) {
    expectAll({{"发现了8只野生个体", "fā xiàn le 8 zhī yě shēng gè tǐ"},
               {"Linux 2.0只支持", "Linux 2.0 zhǐ zhī chí"},
               {"版本2.0只有一个", "bǎn běn 2.0 zhǐ yǒu yí gè"},
               {"用喙伸入虫洞中将昆虫钩出", "yòng huì shēn rù chóng dòng zhōng jiāng kūn chóng gōu chū"},
               {"在2.2版本中将不再支持", "zài 2.2 bǎn běn zhōng jiāng bú zài zhī chí"},
               {"海军中将", "hǎi jūn zhōng jiàng"},
               {"授予中将军衔", "shòu yǔ zhōng jiàng jūn xián"},
               {"他晋升中将。", "tā jìn shēng zhōng jiàng。"},
               {"道岔容易被冰雪卡住", "dào chà róng yì bèi bīng xuě qiǎ zhù"},
               {"东京地铁与都营地铁", "dōng jīng dì tiě yǔ dū yíng dì tiě"},
               {"违法行为在二年内未被发现的", "wéi fǎ xíng wéi zài èr nián nèi wèi bèi fā xiàn de"}});
}

// The lines of a text and the rows of a table after 的 are háng (115 lines of the manuals' corpus),
// his going keeps xíng; the roles of opera are háng; a crossing guò.
TEST(PinyinReading, LinesRowsAndRoles) {
    expectAll({{"只选择不匹配的行。", "zhǐ xuǎn zé bù pǐ pèi de háng。"},
               {"删除一个表中的行", "shān chú yí gè biǎo zhōng de háng"},
               {"显示所有重复的行", "xiǎn shì suǒ yǒu chóng fù de háng"},
               {"他的行。", "tā de xíng。"},
               {"京剧的行当分为生旦净丑", "jīng jù de háng dang fēn wéi shēng dàn jìng chǒu"},
               {"生行是扮演男性角色的行当", "shēng háng shì bàn yǎn nán xìng jué sè de háng dang"},
               {"为改善行人过马路难的状况", "wèi gǎi shàn xíng rén guò mǎ lù nán de zhuàng kuàng"},
               {"天罡星三十六人，地煞星七十二人", "tiān gāng xīng sān shí liù rén，dì shà xīng qī shí èr rén"}});
}

// The land of an old state is dì, an adverbial's particle stays; several before a round number
// even after 的; 为 before whom songs are made for is "for", a song sung by someone is the copula;
// a part played in a man's role is jué; passing an imperial examination is zhòng.
TEST(PinyinReading, LandsSongsAndParts) {
    expectAll({{"九歌原是楚地祭神的乐歌", "jiǔ gē yuán shì chǔ dì jì shén de yuè gē"},
               {"他清楚地知道", "tā qīng chǔ de zhī dào"},
               {"体积可达原来的数百倍", "tǐ jī kě dá yuán lái de shù bǎi bèi"},
               {"他擅长作曲，曾为多位歌手创作歌曲", "tā shàn cháng zuò qǔ，céng wèi duō wèi gē shǒu chuàng zuò gē qǔ"},
               {"该曲为刘欢演唱的歌曲", "gāi qǔ wéi liú huān yǎn chàng de gē qǔ"},
               {"以便为新人提供更多机会", "yǐ biàn wèi xīn rén tí gōng gèng duō jī huì"},
               {"因反串梁山伯一角而红极一时", "yīn fǎn chuàn liáng shān bó yì jué ér hóng jí yì shí"},
               {"张国立饰演纪晓岚", "zhāng guó lì shì yǎn jǐ xiǎo lán"},
               {"唐寅二十九岁时中应天府乡试第一名", "táng yín èr shí jiǔ suì shí zhòng yìng tiān fǔ xiāng shì dì yī míng"},
               {"其中进士三人", "qí zhōng jìn shì sān rén"},
               {"同年中书舍人", "tóng nián zhōng shū shè rén"},
               {"高中状元", "gāo zhòng zhuàng yuán"}});
}

// 为 before anyone or anything served and a verb of serving is "for" (为水稻提供肥料, 为每位毕业生
// 拨穗), not after a verb of making into, a measure or an aim (设置为其默认行为, 保护期为作者终生,
// 其职能为政府提供); it is "as" between a thing named and its name (称锅为鼎, 称“锅”为“鼎”), after a
// verb of growing into or 通常, before 而 where what lies between is what one is (为诸庙之首而), and
// "for" where the clause lays the ground for something.
TEST(PinyinReading, WeiForWhatIsServedAndAsWhatIsNamed) {
    expectAll({{"晴雯带病连夜为宝玉修补孔雀裘。", "qíng wén dài bìng lián yè wèi bǎo yù xiū bǔ kǒng què qiú。"},
               {"粪便又为水稻提供肥料。", "fèn biàn yòu wèi shuǐ dào tí gōng féi liào。"},
               {"根据目标地址为数据包选择最佳的转发路径。",
                "gēn jù mù biāo dì zhǐ wèi shù jù bāo xuǎn zé zuì jiā de zhuǎn fā lù jìng。"},
               {"命令为它们提供了信息。", "mìng lìng wèi tā men tí gōng le xìn xī。"},
               {"校长亲自为每位毕业生拨穗。", "xiào zhǎng qīn zì wèi měi wèi bì yè shēng bō suì。"},
               {"系统将会自动为这些用户派生出管理器。",
                "xì tǒng jiāng huì zì dòng wèi zhè xiē yòng hù pài shēng chū guǎn lǐ qì。"},
               {"其职能为政府提供决策咨询。", "qí zhí néng wéi zhèng fǔ tí gōng jué cè zī xún。"},
               {"替换为当前服务名。", "tì huàn wéi dāng qián fú wù míng。"},
               {"将信号的处理方式设置为其默认行为。",
                "jiāng xìn hào de chǔ lǐ fāng shì shè zhì wéi qí mò rèn xíng wéi。"},
               {"用字节为单位打印扇区大小。", "yòng zì jié wéi dān wèi dǎ yìn shàn qū dà xiǎo。"},
               {"保护期为作者终生及其死亡后五十年。",
                "bǎo hù qī wéi zuò zhě zhōng shēng jí qí sǐ wáng hòu wǔ shí nián。"},
               {"福州话称“锅”为“鼎”，称“筷子”为“箸”。", "fú zhōu huà chēng“guō”wéi“dǐng”，chēng“kuài zi”wéi“zhù”。"},
               {"称锅为鼎，视金钱为粪土。", "chēng guō wéi dǐng，shì jīn qián wéi fèn tǔ。"},
               {"后来发展为涵盖重工业的财阀。", "hòu lái fā zhǎn wéi hán gài zhòng gōng yè de cái fá。"},
               {"其主要形式通常为无伴奏的单声部歌曲。",
                "qí zhǔ yào xíng shì tōng cháng wéi wú bàn zòu de dān shēng bù gē qǔ。"},
               {"因关羽为解州常平村人而被尊为武圣。",
                "yīn guān yǔ wéi xiè zhōu cháng píng cūn rén ér bèi zūn wéi wǔ shèng。"},
               {"因历史悠久、为诸庙之首而被称为祖庙。",
                "yīn lì shǐ yōu jiǔ、wéi zhū miào zhī shǒu ér bèi chēng wéi zǔ miào。"},
               {"该寺为纪念玄奘而建。", "gāi sì wèi jì niàn xuán zàng ér jiàn。"},
               {"这一发现为发电机的发明奠定了基础。",
                "zhè yì fā xiàn wèi fā diàn jī de fā míng diàn dìng le jī chǔ。"}});
}

// Words of encyclopedic prose the sources read wrong; kinds counted after a number and 多; too much
// before a word that opens with how much; sentenced to a term; 中将 after a title it is no rank;
// 中意 after a language is "in it means".
TEST(PinyinReading, KindsTermsAndMeaningsInALanguage) {
    expectAll({{"独乐寺位于天津市蓟州区。", "dú lè sì wèi yú tiān jīn shì jì zhōu qū。"},
               {"花朝节是祭祀花神的节日。", "huā zhāo jié shì jì sì huā shén de jié rì。"},
               {"太学最盛时学生人数达三万。", "tài xué zuì shèng shí xué shēng rén shù dá sān wàn。"},
               {"旧时酒铺多出售散装白酒。", "jiù shí jiǔ pù duō chū shòu sǎn zhuāng bái jiǔ。"},
               {"需将琴身夹在两腿之间。", "xū jiāng qín shēn jiā zài liǎng tuǐ zhī jiān。"},
               {"共记录了三百多种菜式。", "gòng jì lù le sān bǎi duō zhǒng cài shì。"},
               {"种植密度过大会导致减产。", "zhòng zhí mì dù guò dà huì dǎo zhì jiǎn chǎn。"},
               {"最高可处七年有期徒刑。", "zuì gāo kě chǔ qī nián yǒu qī tú xíng。"},
               {"无处可去。", "wú chù kě qù。"},
               {"李时珍在《本草纲目》中将茶列入果部。",
                "lǐ shí zhēn zài《běn cǎo gāng mù》zhōng jiāng chá liè rù guǒ bù。"},
               {"“海军”中将。", "“hǎi jūn”zhōng jiàng。"},
               {"那达慕在蒙古语中意为娱乐。", "nà dá mù zài měng gǔ yǔ zhōng yì wéi yú lè。"},
               {"我很中意这辆车。", "wǒ hěn zhòng yì zhè liàng chē。"},
               {"斗茶又称茗战，兴起于唐代。", "dòu chá yòu chēng míng zhàn，xīng qǐ yú táng dài。"}});
}

// 为之 before what is done is "for it"; what one does after 而 or 自 is wéi, and 之前 is no 之.
// Nouns served may be followed by an adverb before the verb of serving.
TEST(PinyinReading, WeiForIt) {
    expectAll({{"范仲淹曾为之作《岳阳楼记》。", "fàn zhòng yān céng wèi zhī zuò《yuè yáng lóu jì》。"},
               {"百姓为之立生祠。", "bǎi xìng wèi zhī lì shēng cí。"},
               {"全场为之一振。", "quán chǎng wèi zhī yí zhèn。"},
               {"刻意而为之。", "kè yì ér wéi zhī。"},
               {"好自为之。", "hǎo zì wéi zhī。"},
               {"改为之前的设置。", "gǎi wéi zhī qián de shè zhì。"},
               {"作曲家为主要角色分别设计了主题。", "zuò qǔ jiā wèi zhǔ yào jué sè fēn bié shè jì le zhǔ tí。"},
               {"蜜蜂为农作物传粉。", "mì fēng wèi nóng zuò wù chuán fěn。"}});
}

// After 的 地 is the land; 为 after 能 serves as it does alone; one named the head of something
// before 而 is wéi, as is 仅为 and how things mostly are before 而 (多为依山而建的), unless a purpose
// opens it; words of medicine, letters and crafts.
TEST(PinyinReading, HeadsPurposesAndTheLand) {
    expectAll({{"低于零度的地区划为寒带。", "dī yú líng dù de dì qū huà wéi hán dài。"},
               {"由清宫造办处在景德镇烧制。", "yóu qīng gōng zào bàn chù zài jǐng dé zhèn shāo zhì。"},
               {"须经严格考核方能为皇室诊病。", "xū jīng yán gé kǎo hé fāng néng wèi huáng shì zhěn bìng。"},
               {"粪便又能为水稻提供肥料。", "fèn biàn yòu néng wèi shuǐ dào tí gōng féi liào。"},
               {"董奉为人治病不收钱财。", "dǒng fèng wèi rén zhì bìng bù shōu qián cái。"},
               {"丹麦王子为父复仇的经过。", "dān mài wáng zǐ wèi fù fù chóu de jīng guò。"},
               {"清代医家王清任重视解剖。", "qīng dài yī jiā wáng qīng rèn zhòng shì jiě pōu。"},
               {"马踏飞燕又名铜奔马。", "mǎ tà fēi yàn yòu míng tóng bēn mǎ。"},
               {"后因拒绝承认国王为英国教会首脑而被处死。",
                "hòu yīn jù jué chéng rèn guó wáng wéi yīng guó jiào huì shǒu nǎo ér bèi chǔ sǐ。"},
               {"序言却称其仅为便于计算的数学假说。", "xù yán què chēng qí jǐn wéi biàn yú jì suàn de shù xué jiǎ shuō。"},
               {"他仅为少数人服务。", "tā jǐn wèi shǎo shù rén fú wù。"},
               {"民居多为依山而建的吊脚楼。", "mín jū duō wéi yī shān ér jiàn de diào jiǎo lóu。"},
               {"民居多为纪念先祖而建。", "mín jū duō wèi jì niàn xiān zǔ ér jiàn。"}});
}

// Held between is jiā before where or how it is held; the double-layered coat keeps jiá.
TEST(PinyinReading, HeldBetween) {
    expectAll({{"需将琴身夹在两腿之间。", "xū jiāng qín shēn jiā zài liǎng tuǐ zhī jiān。"},
               {"他夹着尾巴逃走了。", "tā jiā zhe wěi bā táo zǒu le。"},
               {"穿着夹袄。", "chuān zhe jiá ǎo。"}});
}

// Who founded a school named after 为 opening a clause is the copula, as after 多数; drafting for
// someone is for; words of biographies and plants.
TEST(PinyinReading, FoundersAndBiographies) {
    expectAll({{"张载，世称横渠先生，为关学创始人。", "zhāng zài，shì chēng héng qú xiān shēng，wéi guān xué chuàng shǐ rén。"},
               {"兰科约有两万八千种，多数为附生草本。", "lán kē yuē yǒu liǎng wàn bā qiān zhǒng，duō shù wéi fù shēng cǎo běn。"},
               {"因拒绝为燕王草拟即位诏书。", "yīn jù jué wèi yān wáng cǎo nǐ jí wèi zhào shū。"},
               {"为天地立心，为生民立命。", "wèi tiān dì lì xīn，wèi shēng mín lì mìng。"},
               {"南宋名将，官至少保。", "nán sòng míng jiàng，guān zhì shào bǎo。"},
               {"江苏常熟人。", "jiāng sū cháng shú rén。"},
               {"雄蕊多数，着生于花托边缘。", "xióng ruǐ duō shù，zhuó shēng yú huā tuō biān yuán。"},
               {"枣树若不结果。", "zǎo shù ruò bù jiē guǒ。"}});
}

// 为 after 专门 is for, as before a company and its shooting or a patent applied for; words of the
// Three Kingdoms, wuxia and opera, and machines.
TEST(PinyinReading, ForAfterExpresslyAndWordsOfOperaAndMachines) {
    expectAll({{"镖局是专门为客商押送货物的行当。", "biāo jú shì zhuān mén wèi kè shāng yā sòng huò wù de háng dang。"},
               {"张彻长期为邵氏公司拍摄武侠片。", "zhāng chè cháng qī wèi shào shì gōng sī pāi shè wǔ xiá piàn。"},
               {"利伯希为望远镜申请专利。", "lì bó xī wèi wàng yuǎn jìng shēn qǐng zhuān lì。"},
               {"安全气囊在碰撞时弹出。", "ān quán qì náng zài pèng zhuàng shí tán chū。"},
               {"图穷而匕首见。", "tú qióng ér bǐ shǒu xiàn。"},
               {"练霓裳一夜之间满头青丝尽白。", "liàn ní cháng yí yè zhī jiān mǎn tóu qīng sī jìn bái。"},
               {"瑜在攻打江陵时身中流矢。", "yú zài gōng dǎ jiāng líng shí shēn zhòng liú shǐ。"}});
}

// 为 opening what kind of protected thing one is, and a colour before 而, is the copula.
TEST(PinyinReading, ProtectedKindsAndColours) {
    expectAll({{"朱鹮为鸟类中的活化石，为国家重点保护动物。",
                "zhū huán wéi niǎo lèi zhōng de huó huà shí，wéi guó jiā zhòng diǎn bǎo hù dòng wù。"},
               {"，为保护这种动物。", "，wèi bǎo hù zhè zhǒng dòng wù。"},
               {"因成鸟枕部为白色而得名。", "yīn chéng niǎo zhěn bù wéi bái sè ér dé míng。"},
               {"棱皮龟背甲由革质皮肤覆盖。", "léng pí guī bèi jiǎ yóu gé zhì pí fū fù gài。"}});
}

// 为 before 而成 and what a thing is formed from is the copula, as before a dynasty's reign years
// or what ranks first after 面积; a verb of making into before 为 keeps it (转型为家电制造商) and 奉命
// does not; places counted and the land of the Xiongnu are dì; the total length is cháng.
TEST(PinyinReading, FormedFromAndPlacesCounted) {
    expectAll({{"天池为中国和朝鲜的界湖，为火山口积水而成。",
                "tiān chí wéi zhōng guó hé cháo xiǎn de jiè hú，wéi huǒ shān kǒu jī shuǐ ér chéng。"},
               {"个园位于扬州市，为清嘉庆年间两淮盐商所建。",
                "gè yuán wèi yú yáng zhōu shì，wéi qīng jiā qìng nián jiān liǎng huái yán shāng suǒ jiàn。"},
               {"该区列入世界自然遗产，为中国面积最大的世界自然遗产地。",
                "gāi qū liè rù shì jiè zì rán yí chǎn，wéi zhōng guó miàn jī zuì dà de shì jiè zì rán yí chǎn dì。"},
               {"南怀仁奉命为清军铸造了数百门火炮。", "nán huái rén fèng mìng wèi qīng jūn zhù zào le shù bǎi mén huǒ pào。"},
               {"二十八宿是古人为观测日月五星运行而划分的。",
                "èr shí bā xiù shì gǔ rén wèi guān cè rì yuè wǔ xīng yùn xíng ér huà fēn de。"},
               {"该公司转型为家电制造商。", "gāi gōng sī zhuǎn xíng wéi jiā diàn zhì zào shāng。"},
               {"由粤港澳三地联合申报。", "yóu yuè gǎng ào sān dì lián hé shēn bào。"},
               {"在胡地居留了十二年。", "zài hú dì jū liú le shí èr nián。"},
               {"文件压缩前总长度为", "wén jiàn yā suō qián zǒng cháng dù wéi"},
               {"干将和莫邪是传说中的铸剑师。", "gān jiāng hé mò yé shì chuán shuō zhōng de zhù jiàn shī。"},
               {"司马相如是西汉辞赋家。", "sī mǎ xiàng rú shì xī hàn cí fù jiā。"}});
}

// 见长 closing a run after 、 is what one excels at, the 以 standing before the list; growing stays.
TEST(PinyinReading, ExcelsAtAfterAList) {
    expectAll({{"湘菜以香辣、酸辣见长，", "xiāng cài yǐ xiāng là、suān là jiàn cháng，"},
               {"上海博物馆以青铜器、陶瓷和书画收藏见长。",
                "shàng hǎi bó wù guǎn yǐ qīng tóng qì、táo cí hé shū huà shōu cáng jiàn cháng。"},
               {"这名球员以速度快、突破犀利见长。", "zhè míng qiú yuán yǐ sù dù kuài、tū pò xī lì jiàn cháng。"},
               {"孩子们个子见长。", "hái zi men gè zi jiàn zhǎng。"},
               {"雨后，水位见长。", "yǔ hòu，shuǐ wèi jiàn zhǎng。"}});
}

// 以…相称 is how people address one another, chēng (相称 fitting keeps chèn); 遂 alone is suì;
// 只 after an adverb is only, zhǐ, but 只字 keeps zhī.
TEST(PinyinReading, AddressThenAndOnly) {
    expectAll({{"此后他人便以字相称，表示尊重。", "cǐ hòu tā rén biàn yǐ zì xiāng chēng，biǎo shì zūn zhòng。"},
               {"古人常以排行相称。", "gǔ rén cháng yǐ pái háng xiāng chēng。"},
               {"这与其身份相称。", "zhè yǔ qí shēn fèn xiāng chèn。"},
               {"遂下令废除。", "suì xià lìng fèi chú。"},
               {"半身不遂。", "bàn shēn bù suí。"},
               {"史书中常只记其姓氏。", "shǐ shū zhōng cháng zhǐ jì qí xìng shì。"},
               {"他却只字不提。", "tā què zhī zì bù tí。"},
               {"他们都只吃了一点。", "tā men dōu zhǐ chī le yì diǎn。"},
               {"永嘉玄觉曾往曹溪参谒慧能。", "yǒng jiā xuán jué céng wǎng cáo xī cān yè huì néng。"}});
}

// 遂 is suì in any word but 半身不遂; 为 before whom one avenges or mends for, after an adverb, or
// a purpose of appeasing is "for"; 为 opening what ranks first in a country is the copula.
TEST(PinyinReading, AvengingAndThen) {
    expectAll({{"尤三姐遂拔剑自刎。", "yóu sān jiě suì bá jiàn zì wěn。"},
               {"半身不遂。", "bàn shēn bù suí。"},
               {"武松查明真相后为兄报仇。", "wǔ sōng chá míng zhēn xiàng hòu wèi xiōng bào chóu。"},
               {"晴雯抱病为宝玉连夜织补。", "qíng wén bào bìng wèi bǎo yù lián yè zhī bǔ。"},
               {"玉帝为招安孙悟空，先封他。", "yù dì wèi zhāo ān sūn wù kōng，xiān fēng tā。"},
               {"五重塔高达四十八米，为当时日本最高的木造建筑。",
                "wǔ zhòng tǎ gāo dá sì shí bā mǐ，wéi dāng shí rì běn zuì gāo de mù zào jiàn zhù。"},
               {"关羽中箭后箭毒入骨。", "guān yǔ zhòng jiàn hòu jiàn dú rù gǔ。"},
               {"钱塘江涌潮最为壮观。", "qián táng jiāng yǒng cháo zuì wéi zhuàng guān。"}});
}

// 为 after a storey counted is the copula; before the one thing something is named after and 而得名
// too, but not before whom it served; a purpose of raising money and a verb of striking the hours
// are for; words of games, books and offices.
TEST(PinyinReading, StoreysNamesAndGames) {
    expectAll({{"地下一层为站厅层，地下二层为站台层。", "dì xià yì céng wéi zhàn tīng céng，dì xià èr céng wéi zhàn tái céng。"},
               {"该币因背面图案为一艘帆船而得名。", "gāi bì yīn bèi miàn tú àn wéi yì sōu fān chuán ér dé míng。"},
               {"昔日曾在夜间燃灯为船只导航而得名。", "xī rì céng zài yè jiān rán dēng wèi chuán zhī dǎo háng ér dé míng。"},
               {"咸丰年间为筹措军费，清廷大量铸钱。", "xián fēng nián jiān wèi chóu cuò jūn fèi，qīng tíng dà liàng zhù qián。"},
               {"古时晨钟暮鼓为全城报时。", "gǔ shí chén zhōng mù gǔ wèi quán chéng bào shí。"},
               {"！1	转义为保存键", "！1	zhuǎn yì wéi bǎo cún jiàn"},
               {"双车错是象棋中常见的杀法。", "shuāng jū cuò shì xiàng qí zhōng cháng jiàn de shā fǎ。"},
               {"须在规定秒数内落子。", "xū zài guī dìng miǎo shù nèi luò zǐ。"},
               {"如果你的系统中连中文字型都没有", "rú guǒ nǐ de xì tǒng zhōng lián zhōng wén zì xíng dōu méi yǒu"}});
}

// 藏 and 蒙 among the peoples listed are Tibet and Mongolia, not hiding or ignorance; Tibet entered by
// an army, and the treaty with India.
TEST(PinyinReading, PeoplesListedAndTibet) {
    expectAll({{"收录满藏蒙维汉五种文字。", "shōu lù mǎn zàng měng wéi hàn wǔ zhǒng wén zì。"},
               {"满、蒙、藏、回等民族杂居。", "mǎn、měng、zàng、huí děng mín zú zá jū。"},
               {"收藏、整理古籍。", "shōu cáng、zhěng lǐ gǔ jí。"},
               {"启蒙、教育并重。", "qǐ méng、jiào yù bìng zhòng。"},
               {"命福康安率大军入藏反击。", "mìng fú kāng ān shuài dà jūn rù zàng fǎn jī。"},
               {"中英签订《续订藏印条约》。", "zhōng yīng qiān dìng《xù dìng zàng yìn tiáo yuē》。"}});
}

// 为 before a verb of winning, drawing or enshrining is "for" only with an object after the verb;
// a purpose of congratulating, 即为 before a purpose and 而, only the ones served after 多为, a leader
// of a school, and 以…为 before a setting or a base.
TEST(PinyinReading, ForWithAnObjectAndTakenAs) {
    expectAll({{"他与搭档在2018年为丰田车队夺得勒芒冠军。", "tā yǔ dā dàng zài 2018 nián wèi fēng tián chē duì duó dé lè máng guàn jūn。"},
               {"该金牌为中国队夺得。", "gāi jīn pái wéi zhōng guó duì duó dé。"},
               {"米开朗基罗用四年时间为西斯廷礼拜堂绘制了天顶画。", "mǐ kāi lǎng jī luó yòng sì nián shí jiān wèi xī sī tíng lǐ bài táng huì zhì le tiān dǐng huà。"},
               {"该地图为清代绘制。", "gāi dì tú wéi qīng dài huì zhì。"},
               {"六世班禅为祝贺乾隆帝七十寿辰，前往承德。", "liù shì bān chán wèi zhù hè qián lóng dì qī shí shòu chén，qián wǎng chéng dé。"},
               {"希夷祠即为纪念他而建。", "xī yí cí jí wèi jì niàn tā ér jiàn。"},
               {"其特点即为简单而实用。", "qí tè diǎn jí wéi jiǎn dān ér shí yòng。"},
               {"留守者多为老人和儿童。", "liú shǒu zhě duō wéi lǎo rén hé ér tóng。"},
               {"他主持文坛数十年，为茶陵诗派的领袖。", "tā zhǔ chí wén tán shù shí nián，wéi chá líng shī pài de lǐng xiù。"},
               {"他以北京为背景创作小说。", "tā yǐ běi jīng wéi bèi jǐng chuàng zuò xiǎo shuō。"},
               {"并以此为他们提供服务。", "bìng yǐ cǐ wèi tā men tí gōng fú wù。"},
               {"自雍正元年起为清宫供奉御药。", "zì yōng zhèng yuán nián qǐ wèi qīng gōng gòng fèng yù yào。"},
               {"该像为信众供奉。", "gāi xiàng wéi xìn zhòng gòng fèng。"}});
}

// 盛于 an age flourishes, 之丧 is mourning, 不中 after an examination fails it; words of hand-read
// prose.
TEST(PinyinReading, AgesMourningExamsAndWords) {
    expectAll({{"斗蟋蟀之风始于唐代，盛于宋代。", "dòu xī shuài zhī fēng shǐ yú táng dài，shèng yú sòng dài。"},
               {"把汤盛于碗中。", "bǎ tāng chéng yú wǎn zhōng。"},
               {"清代官员遇父母之丧须离职。", "qīng dài guān yuán yù fù mǔ zhī sāng xū lí zhí。"},
               {"此后却屡应乡试不中。", "cǐ hòu què lǚ yìng xiāng shì bú zhòng。"},
               {"他说的话不中听。", "tā shuō de huà bù zhōng tīng。"},
               {"解缙为明初才子。", "xiè jìn wéi míng chū cái zǐ。"},
               {"流行性出血热是一种温血动物传播的疾病。", "liú xíng xìng chū xuè rè shì yì zhǒng wēn xuè dòng wù chuán bō de jí bìng。"},
               {"拔都率军西征。", "bá dū shuài jūn xī zhēng。"},
               {"唐睿宗由相王即位。", "táng ruì zōng yóu xiàng wáng jí wèi。"},
               {"绿营是清朝的常备兵。", "lù yíng shì qīng cháo de cháng bèi bīng。"},
               {"因有一座古老的朝阳观而得名。", "yīn yǒu yí zuò gǔ lǎo de cháo yáng guàn ér dé míng。"},
               {"其摩托车业务后来分拆为独立的公司。", "qí mó tuō chē yè wù hòu lái fēn chāi wéi dú lì de gōng sī。"},
               {"全年录得巨额亏损。", "quán nián lù dé jù é kuī sǔn。"}});
}

// 应 before the examination one sits is yìng; the peoples listed two before or after; Tibet entered
// to be enthroned; words of offices.
TEST(PinyinReading, ExaminationsSatAndPeoples) {
    expectAll({{"子弟分四班轮流值宿。", "zǐ dì fēn sì bān lún liú zhí sù。"},
               {"李光地深得康熙帝信任。", "lǐ guāng dì shēn dé kāng xī dì xìn rèn。"},
               {"朱彝尊以布衣身份应博学鸿词科。", "zhū yí zūn yǐ bù yī shēn fèn yìng bó xué hóng cí kē。"},
               {"发烧时应多喝水。", "fā shāo shí yīng duō hē shuǐ。"},
               {"其中还规定满蒙回藏各族与汉人平等。", "qí zhōng hái guī dìng mǎn měng huí zàng gè zú yǔ hàn rén píng děng。"},
               {"达赖喇嘛格桑嘉措入藏坐床。", "dá lài lǎ ma gé sāng jiā cuò rù zàng zuò chuáng。"}});
}

// 宁…毋 weighs rather, nìng; 拓 among steles and paper rubs, tà; a purpose of rewarding and a verb of
// carrying with its object are for; 为…所 and a verb before 的 and a noun closing the clause is
// the passive, but for one's kin after a doer named after 是; words of calligraphy and circuits.
TEST(PinyinReading, RatherRubbingsAndPassives) {
    expectAll({{"傅山主张宁拙毋巧，宁丑毋媚。", "fù shān zhǔ zhāng nìng zhuō wú qiǎo，nìng chǒu wú mèi。"},
               {"宁夏回族自治区", "níng xià huí zú zì zhì qū"},
               {"乌金拓墨色浓黑发亮。", "wū jīn tà mò sè nóng hēi fā liàng。"},
               {"将青铜器的立体器形拓于纸上。", "jiāng qīng tóng qì de lì tǐ qì xíng tà yú zhǐ shàng。"},
               {"宋嘉七年，旧址增拓有子城。", "sòng jiā qī nián，jiù zhǐ zēng tuò yǒu zǐ chéng。"},
               {"乾隆皇帝为嘉奖诸罗县民协助平乱，改名嘉义。", "qián lóng huáng dì wèi jiā jiǎng zhū luó xiàn mín xié zhù píng luàn，gǎi míng jiā yì。"},
               {"货运飞船主要负责为空间站运送推进剂。", "huò yùn fēi chuán zhǔ yào fù zé wèi kōng jiān zhàn yùn sòng tuī jìn jì。"},
               {"他是为人民所爱戴的领袖。", "tā shì wéi rén mín suǒ ài dài de lǐng xiù。"},
               {"我们要为自己所说的话负责。", "wǒ men yào wèi zì jǐ suǒ shuō de huà fù zé。"},
               {"为接口设定所用的中断值。", "wèi jiē kǒu shè dìng suǒ yòng de zhōng duàn zhí。"},
               {"郑文公碑是北魏郑道昭为其父所刻的摩崖。", "zhèng wén gōng bēi shì běi wèi zhèng dào zhāo wèi qí fù suǒ kè de mó yá。"},
               {"颜勤礼碑是颜真卿为其曾祖父所书的神道碑。", "yán qín lǐ bēi shì yán zhēn qīng wèi qí zēng zǔ fù suǒ shū de shén dào bēi。"},
               {"这是一位为其父所杀的将军。", "zhè shì yí wèi wéi qí fù suǒ shā de jiāng jūn。"},
               {"其手法向来秘不外传。", "qí shǒu fǎ xiàng lái mì bú wài chuán。"},
               {"石门颂刻于褒斜道的崖壁上。", "shí mén sòng kè yú bāo yé dào de yá bì shàng。"},
               {"王铎善用涨墨。", "wáng duó shàn yòng zhàng mò。"},
               {"新竹都城隍庙建于乾隆年间。", "xīn zhú dū chéng huáng miào jiàn yú qián lóng nián jiān。"},
               {"超外差接收机", "chāo wài chā jiē shōu jī"},
               {"锁相环是一种反馈电路。", "suǒ xiàng huán shì yì zhǒng fǎn kuì diàn lù。"}});
}

// 以他为 before a setting; 应 one's request; 重用 after a ruler, after 的 or 不被 is trust, zhòng, a thing
// used again chóng; 大夫 of more old states; a state's capital before its name; words of the
// Warring States, the oases and Taiwan.
TEST(PinyinReading, TrustCapitalsAndOldStates) {
    expectAll({{"的许多篇章都以他为背景。", "de xǔ duō piān zhāng dōu yǐ tā wéi bèi jǐng。"},
               {"唐德宗时应其请求改称回鹘。", "táng dé zōng shí yìng qí qǐng qiú gǎi chēng huí hú。"},
               {"秦穆公重用百里奚等贤臣。", "qín mù gōng zhòng yòng bǎi lǐ xī děng xián chén。"},
               {"这位年轻将领很快得到了皇帝的重用。", "zhè wèi nián qīng jiàng lǐng hěn kuài dé dào le huáng dì de zhòng yòng。"},
               {"做了执戟郎中不被重用。", "zuò le zhí jǐ láng zhōng bú bèi zhòng yòng。"},
               {"这个模板可以重用。", "zhè gè mú bǎn kě yǐ chóng yòng。"},
               {"虞国大夫宫之奇以唇亡齿寒劝谏。", "yú guó dà fū gōng zhī qí yǐ chún wáng chǐ hán quàn jiàn。"},
               {"百里奚被称为五羖大夫。", "bǎi lǐ xī bèi chēng wéi wǔ gǔ dà fū。"},
               {"晋楚等国在宋都商丘订立盟约。", "jìn chǔ děng guó zài sòng dū shāng qiū dìng lì méng yuē。"},
               {"魏军围攻赵都邯郸。", "wèi jūn wéi gōng zhào dū hán dān。"},
               {"攻打赵都没有成功。", "gōng dǎ zhào dōu méi yǒu chéng gōng。"},
               {"赵括自幼熟读兵书。", "zhào kuò zì yòu shú dú bīng shū。"},
               {"三万大军不战而降。", "sān wàn dà jūn bú zhàn ér xiáng。"},
               {"红白相间的双层拱券", "hóng bái xiāng jiàn de shuāng céng gǒng xuàn"},
               {"他的四行诗后来被译成英文。", "tā de sì háng shī hòu lái bèi yì chéng yīng wén。"},
               {"北埔乡是新竹县的客家乡镇。", "běi pǔ xiāng shì xīn zhú xiàn de kè jiā xiāng zhèn。"}});
}

// 为 before repaying kindness or blood is for, not after an aim named; 士为知己者死.
TEST(PinyinReading, RepayingKindnessAndBlood) {
    expectAll({{"聂政为报答严仲子的知遇之恩，刺杀韩相侠累。", "niè zhèng wèi bào dá yán zhòng zǐ de zhī yù zhī ēn，cì shā hán xiāng xiá lèi。"},
               {"豫让为报主仇，漆身吞炭。", "yù ràng wèi bào zhǔ chóu，qī shēn tūn tàn。"},
               {"其主要目的为报答父母。", "qí zhǔ yào mù dì wéi bào dá fù mǔ。"},
               {"豫让曾说：士为知己者死。", "yù ràng céng shuō：shì wèi zhī jǐ zhě sǐ。"}});
}

// 重用 before one named or after 深受 is trust; a general of a dynasty before his name; serving that
// closes a name with 的; redressing for someone; the upper deck; drafting for; a belt tied; 专为;
// words of opera, letters and Beijing.
TEST(PinyinReading, NamesTrustedAndServed) {
    expectAll({{"唐武宗即位后重用李德裕。", "táng wǔ zōng jí wèi hòu zhòng yòng lǐ dé yù。"},
               {"在后来深受武则天重用。", "zài hòu lái shēn shòu wǔ zé tiān zhòng yòng。"},
               {"代码重用率很高。", "dài mǎ chóng yòng lǜ hěn gāo。"},
               {"庆历二年，宋将葛怀敏在定川寨战败。", "qìng lì èr nián，sòng jiàng gě huái mǐn zài dìng chuān zhài zhàn bài。"},
               {"在高粱河之战中被辽将耶律休哥击败。", "zài gāo liáng hé zhī zhàn zhōng bèi liáo jiàng yē lǜ xiū gē jī bài。"},
               {"宋将出兵北伐。", "sòng jiāng chū bīng běi fá。"},
               {"后解放区文学强调为工农兵服务的方向。", "hòu jiě fàng qū wén xué qiáng diào wèi gōng nóng bīng fú wù de fāng xiàng。"},
               {"孝宗为岳飞平反昭雪。", "xiào zōng wèi yuè fēi píng fǎn zhāo xuě。"},
               {"大桥全长8公里，上层为设计时速100公里的六车道。", "dà qiáo quán cháng 8 gōng lǐ，shàng céng wéi shè jì shí sù 100 gōng lǐ de liù chē dào。"},
               {"嗣皇帝须为大行皇帝拟定庙号。", "sì huáng dì xū wèi dà xíng huáng dì nǐ dìng miào hào。"},
               {"旁支族人称为觉罗，系红色腰带。", "páng zhī zú rén chēng wéi jué luó，jì hóng sè yāo dài。"},
               {"该殿专为庋藏四库全书而建。", "gāi diàn zhuān wèi guǐ cáng sì kù quán shū ér jiàn。"},
               {"你一定要有正确的爱情观。", "nǐ yí dìng yào yǒu zhèng què de ài qíng guān。"},
               {"回龙观一带居住人口众多。", "huí lóng guàn yí dài jū zhù rén kǒu zhòng duō。"},
               {"穆旦本名查良铮。", "mù dàn běn míng zhā liáng zhēng。"},
               {"马师曾与红线女合演粤剧。", "mǎ shī zēng yǔ hóng xiàn nǚ hé yǎn yuè jù。"},
               {"京剧演员的倒仓是指男演员在青春期变声。", "jīng jù yǎn yuán de dǎo cāng shì zhǐ nán yǎn yuán zài qīng chūn qī biàn shēng。"},
               {"梁实秋的散文集《雅舍小品》。", "liáng shí qiū de sǎn wén jí《yǎ shè xiǎo pǐn》。"}});
}

// 乐 of a rite or a court after what it serves, and beside rites, is music, yuè; words of music
// theory (the twelve pitches, the court's sets of music).
TEST(PinyinReading, MusicOfRitesAndPitches) {
    expectAll({{"宫廷音乐分为祭祀乐、朝会乐、宴飨乐、导迎乐等多个类别。", "gōng tíng yīn yuè fēn wéi jì sì yuè、cháo huì yuè、yàn xiǎng yuè、dǎo yíng yuè děng duō gè lèi bié。"},
               {"强调礼与乐相辅相成。", "qiáng diào lǐ yǔ yuè xiāng fǔ xiāng chéng。"},
               {"他很快乐。", "tā hěn kuài lè。"},
               {"隋代宫廷设有七部乐，后增至九部乐。", "suí dài gōng tíng shè yǒu qī bù yuè，hòu zēng zhì jiǔ bù yuè。"},
               {"唐代宫廷燕乐极为繁盛。", "táng dài gōng tíng yàn yuè jí wéi fán shèng。"},
               {"十二律为黄钟、大吕、太簇、夹钟、姑洗、仲吕、蕤宾、林钟、夷则、南吕、无射、应钟。", "shí èr lǜ wéi huáng zhōng、dà lǚ、tài cù、jiā zhōng、gū xiǎn、zhòng lǚ、ruí bīn、lín zhōng、yí zé、nán lǚ、wú yì、yìng zhōng。"},
               {"李延年出身倡优之家。", "lǐ yán nián chū shēn chāng yōu zhī jiā。"},
               {"古琴有散音、泛音、按音三种音色。", "gǔ qín yǒu sǎn yīn、fàn yīn、àn yīn sān zhǒng yīn sè。"}});
}

// Words of the Song and the Tang read by the standard (降臣 xiáng, 内禅 shàn, 得而复失 dé, 不着一字 zhuó).
TEST(PinyinReading, WordsOfTheSongAndTang) {
    expectAll({{"降臣刘豫在大名府称帝。", "xiáng chén liú yù zài dà míng fǔ chēng dì。"},
               {"史称绍熙内禅。", "shǐ chēng shào xī nèi shàn。"},
               {"河朔三镇得而复失。", "hé shuò sān zhèn dé ér fù shī。"},
               {"故不着一字。", "gù bù zhuó yí zì。"}});
}

// 重用 after one named is trust; firing porcelain for a court with its object is for, without one
// the kiln is named; words of the Ming court, archaeology and the plateau.
TEST(PinyinReading, KilnsCourtsAndDigs) {
    expectAll({{"她才华出众，受到武则天重用。", "tā cái huá chū zhòng，shòu dào wǔ zé tiān zhòng yòng。"},
               {"汝窑为北宋宫廷烧造青瓷。", "rǔ yáo wèi běi sòng gōng tíng shāo zào qīng cí。"},
               {"该瓷为景德镇烧造。", "gāi cí wéi jǐng dé zhèn shāo zào。"},
               {"御马监掌管宫廷御用马匹。", "yù mǎ jiàn zhǎng guǎn gōng tíng yù yòng mǎ pǐ。"},
               {"东晋史学家干宝著有《搜神记》。", "dōng jìn shǐ xué jiā gān bǎo zhù yǒu《sōu shén jì》。"},
               {"马家浜文化是太湖地区的早期文化。", "mǎ jiā bāng wén huà shì tài hú dì qū de zǎo qī wén huà。"},
               {"汉阳陵出土了大量着衣式陶俑。", "hàn yáng líng chū tǔ le dà liàng zhuó yī shì táo yǒng。"},
               {"该地是野牦牛、藏野驴和藏原羚的主要分布区。", "gāi dì shì yě máo niú、zàng yě lǘ hé zàng yuán líng de zhǔ yào fēn bù qū。"}});
}

// 为 right after someone named, before a verb, is what that one did for something; what one was, a
// name taken after 以 and a family of plants keep the copula.
TEST(PinyinReading, ForWhatSomeoneNamedDid) {
    expectAll({{"鲁迅为纪念遇害的青年作家写下此文。", "lǔ xùn wèi jì niàn yù hài de qīng nián zuò jiā xiě xià cǐ wén。"},
               {"毛泽东为创刊号题词。", "máo zé dōng wèi chuàng kān hào tí cí。"},
               {"诸葛亮为刘备出谋划策。", "zhū gě liàng wèi liú bèi chū móu huà cè。"},
               {"鲁迅为浙江绍兴人。", "lǔ xùn wéi zhè jiāng shào xīng rén。"},
               {"李世民为秦王时率军东征。", "lǐ shì mín wéi qín wáng shí shuài jūn dōng zhēng。"},
               {"李白为唐代著名诗人。", "lǐ bái wéi táng dài zhù míng shī rén。"},
               {"他为袁世凯所器重。", "tā wéi yuán shì kǎi suǒ qì zhòng。"},
               {"勃朗特姐妹分别以柯勒·贝尔、埃利斯·贝尔和阿克顿·贝尔为笔名出版诗集。", "bó lǎng tè jiě mèi fēn bié yǐ kē lè·bèi ěr、āi lì sī·bèi ěr hé ā kè dùn·bèi ěr wéi bǐ míng chū bǎn shī jí。"},
               {"紫藤为豆科攀援藤本。", "zǐ téng wéi dòu kē pān yuán téng běn。"}});
}

// A line of text named by what it holds or what is done to it is háng (a new line, a line wrapped or
// continued, the lines read or matched); being good at a trade, driving on and what can be done keep
// their words' readings.
TEST(PinyinReading, LinesOfText) {
    expectAll({{"每一输出行，同时禁止显示行号。", "měi yì shū chū háng，tóng shí jìn zhǐ xiǎn shì háng hào。"},
               {"用反斜杠来嵌入新行。", "yòng fǎn xié gàng lái qiàn rù xīn háng。"},
               {"如果设置，则不自动折行。", "rú guǒ shè zhì，zé bú zì dòng zhé háng。"},
               {"反斜杠-新行符不作为续行。", "fǎn xié gàng-xīn háng fú bú zuò wéi xù háng。"},
               {"将被插入到行中，就好像输入了一样。", "jiāng bèi chā rù dào háng zhōng，jiù hǎo xiàng shū rù le yí yàng。"},
               {"读入的行保存为变量。", "dú rù de háng bǎo cún wéi biàn liàng。"},
               {"只显示摘要行。", "zhǐ xiǎn shì zhāi yào háng。"},
               {"他很在行。", "tā hěn zài háng。"},
               {"继续行驶到终点。", "jì xù xíng shǐ dào zhōng diǎn。"}});
}

// 只 standing alone where nothing counts it is "only", zhǐ; after a number, a demonstrative, 每, 多,
// 整, 首, 同一 or a verb of taking it counts, zhī, and 只数 is their number.
TEST(PinyinReading, OnlyWhereNothingCounts) {
    expectAll({{"tar文件只备份设定的目录。", "tar wén jiàn zhǐ bèi fèn shè dìng de mù lù。"},
               {"如果你希望只更新所声明的文件。", "rú guǒ nǐ xī wàng zhǐ gēng xīn suǒ shēng míng de wén jiàn。"},
               {"这只猫叫了一夜。", "zhè zhī māo jiào le yí yè。"},
               {"我想买只白色的小狗。", "wǒ xiǎng mǎi zhī bái sè de xiǎo gǒu。"},
               {"不是同一只小鼠。", "bú shì tóng yī zhī xiǎo shǔ。"},
               {"出牙的只数因人而异。", "chū yá de zhī shù yīn rén ér yì。"},
               {"多只股票涨停。", "duō zhī gǔ piào zhǎng tíng。"},
               {"把整只鸡放进锅里。", "bǎ zhěng zhī jī fàng jìn guō lǐ。"},
               {"服务员，来只烤鸭。", "fú wù yuán，lái zhī kǎo yā。"},
               {"他来只看了一眼。", "tā lái zhǐ kàn le yì yǎn。"}});
}

// 相 standing alone before a verb done with another is "each other", xiāng; a chancellor praised
// before it stays xiàng.
TEST(PinyinReading, EachOtherBeforeItsVerb) {
    expectAll({{"与标准输出相关联的文件。", "yǔ biāo zhǔn shū chū xiāng guān lián de wén jiàn。"},
               {"指定登录名相联系的个人目录。", "zhǐ dìng dēng lù míng xiāng lián xì de gè rén mù lù。"},
               {"相对于当前目录的路径。", "xiāng duì yú dāng qián mù lù de lù jìng。"},
               {"北宋名相寇准。", "běi sòng míng xiàng kòu zhǔn。"}});
}

// Words the hand-read fields read otherwise than the dictionaries, which the labelled sets hold
// none of, take the fields' reading where only a tone moves (折子戏, 王谢堂前燕) or the surname 任
// is meant; where the writers meant another sense than the everyday one (大夫 of old, 管子 the
// philosopher, 粘合剂 and 年率 of their own sentences) the everyday reading stays.
TEST(PinyinReading, WordsTheFieldsCorrect) {
    expectAll({{"任新民是中国导弹与航天技术专家", "rén xīn mín shì zhōng guó dǎo dàn yǔ háng tiān jì shù zhuān jiā"},
               {"昆曲折子戏《游园惊梦》广为流传", "kūn qǔ zhé zi xì《yóu yuán jīng mèng》guǎng wéi liú chuán"},
               {"旧时王谢堂前燕，飞入寻常百姓家", "jiù shí wáng xiè táng qián yàn，fēi rù xún cháng bǎi xìng jiā"},
               {"他被任命为大使", "tā bèi rèn mìng wéi dà shǐ"},
               {"他在医院当大夫", "tā zài yī yuàn dāng dài fū"},
               {"那个管子漏水了", "nà ge guǎn zi lòu shuǐ le"},
               {"叫花子沿街乞讨", "jiào huā zi yán jiē qǐ tǎo"},
               {"用粘合剂把木板粘在一起", "yòng nián hé jì bǎ mù bǎn zhān zài yì qǐ"},
               {"年率为百分之二", "nián lǜ wéi bǎi fēn zhī èr"}});
}

// A word that one labelled sentence reads otherwise keeps the standard's reading where the
// standard names it: the labeller's slip (芥兰 jiè, 舍不得 dé, 飞来横祸 héng) or a sentence split
// otherwise than ours (由心地 de, 录音间或, 车后背着) would have changed the word everywhere. An
// adverbial 地 still reads de, before 被 too.
TEST(PinyinReading, OneLabelledSentenceDoesNotOverturnTheStandard) {
    expectAll({{"她心地善良，待人真诚", "tā xīn dì shàn liáng，dài rén zhēn chéng"},
               {"这孩子心地好", "zhè hái zi xīn dì hǎo"},
               {"他开心地笑了", "tā kāi xīn de xiào le"},
               {"他逐渐地被人遗忘", "tā zhú jiàn de bèi rén yí wàng"},
               {"我舍不得离开这里", "wǒ shě bù de lí kāi zhè lǐ"},
               {"炒一盘芥兰", "chǎo yì pán gài lán"},
               {"两位航天员身着新款常服亮相", "liǎng wèi háng tiān yuán shēn zhuó xīn kuǎn cháng fú liàng xiàng"},
               {"他的道行很深", "tā de dào heng hěn shēn"},
               {"遭遇一场飞来横祸", "zāo yù yì chǎng fēi lái hèng huò"},
               {"阿塞拜疆的首都是巴库", "ā sài bài jiāng de shǒu dū shì bā kù"},
               {"苕子是一种绿肥作物", "sháo zi shì yì zhǒng lǜ féi zuò wù"},
               {"他间或也写几首诗", "tā jiàn huò yě xiě jǐ shǒu shī"},
               {"乡亲们翘首盼望", "xiāng qīn men qiáo shǒu pàn wàng"},
               {"天空灰蒙蒙的", "tiān kōng huī méng méng de"},
               {"一晃就是十年", "yì huǎng jiù shì shí nián"},
               {"树枝一晃一晃的", "shù zhī yí huàng yí huàng de"},
               {"他拍了拍我的后背", "tā pāi le pāi wǒ de hòu bèi"},
               {"在门口转来转去", "zài mén kǒu zhuàn lái zhuàn qù"},
               {"风水轮流转", "fēng shuǐ lún liú zhuàn"},
               {"生活用品一应俱全", "shēng huó yòng pǐn yì yīng jù quán"}});
}

// A doubled word reads both twins alike, as its base word does (仔细 zǐ, 干脆 gān, 松散 sǎn, 睡觉
// jiào), where the sources read one of them by the character's other reading (酸溜溜 liù liū,
// 吹泡泡 pāo); doubled words of two readings keep both (扇扇子, 板上钉钉).
TEST(PinyinReading, DoubledWordsReadTheirTwinsAlike) {
    expectAll({{"他仔仔细细地看了一遍", "tā zǐ zǐ xì xì de kàn le yí biàn"},
               {"夏天的风凉凉的", "xià tiān de fēng liáng liáng de"},
               {"孩子们吵吵闹闹地跑过去", "hái zi men chǎo chǎo nào nào de pǎo guò qù"},
               {"他说话干干脆脆", "tā shuō huà gān gān cuì cuì"},
               {"队伍松松散散的", "duì wǔ sōng sōng sǎn sǎn de"},
               {"小狗围着我打转转", "xiǎo gǒu wéi zhe wǒ dǎ zhuàn zhuàn"},
               {"孩子在吹泡泡", "hái zi zài chuī pào pào"},
               {"她心里酸溜溜的", "tā xīn li suān liū liū de"},
               {"他灰溜溜地走了", "tā huī liū liū de zǒu le"},
               {"一双圆溜溜的眼睛", "yì shuāng yuán liū liū de yǎn jīng"},
               {"宝宝要睡觉觉了", "bǎo bǎo yào shuì jiào jiào le"},
               {"他整天闷闷不乐", "tā zhěng tiān mèn mèn bú lè"},
               {"扇扇子", "shān shàn zi"},
               {"板上钉钉", "bǎn shàng dìng dīng"}});
}

// A word that reads as the words inside it reads them as the typists spell them (止血 zhǐ xuè, which
// terra reads xiě as Taiwan does; 公车 chē, 落地 luò), and of terra's two readings of one frequency
// for a word of 血 the one of words, xuè (血液, 混血儿, 鲜血淋漓). 血 standing alone after a verb, the
// set phrase 一针见血 and 咯血 stay xiě; 穿着 as attire stays zhuó. A standard word of three
// characters or more reads as the standard inside a longer word too.
TEST(PinyinReading, WordsReadAsTheCorrectedWordsInsideThem) {
    expectAll({{"护士递来止血钳", "hù shì dì lái zhǐ xuè qián"},
               {"他是个热血青年", "tā shì gè rè xuè qīng nián"},
               {"我每天坐公车上班", "wǒ měi tiān zuò gōng chē shàng bān"},
               {"客厅里放着一座落地钟", "kè tīng lǐ fàng zhe yí zuò luò dì zhōng"},
               {"医院需要新鲜血液", "yī yuàn xū yào xīn xiān xuè yè"},
               {"她是个混血儿", "tā shì gè hùn xuè ér"},
               {"伤口鲜血淋漓", "shāng kǒu xiān xuè lín lí"},
               {"战场上血肉横飞", "zhàn chǎng shàng xuè ròu héng fēi"},
               {"病人咯血三天", "bìng rén kǎ xiě sān tiān"},
               {"她总是穿着入时", "tā zǒng shì chuān zhuó rù shí"},
               {"他满身是血", "tā mǎn shēn shì xiě"},
               {"批评得一针见血", "pī píng de yì zhēn jiàn xiě"},
               // a standard word of three characters or more inside a longer one (terra: 阿房宫赋 fáng)
               {"杜牧的阿房宫赋", "dù mù de ē páng gōng fù"},
               {"他的成绩数一数二", "tā de chéng jì shǔ yì shǔ èr"}});
}

// 长 after a time or a way is long, cháng, and so is 长 closing a word before 约, 达, 可达 or 超过 and
// a length, the number in words or digits; hair that grew, and the chief of a ship or an office before
// the same words where no length follows, stay zhǎng.
TEST(PinyinReading, LengthsAfterAboutAreLong) {
    expectAll({{"时间长了就习惯了", "shí jiān cháng le jiù xí guàn le"},
               {"这种电池寿命长", "zhè zhǒng diàn chí shòu mìng cháng"},
               {"头发长了", "tóu fà zhǎng le"},
               {"该船长约三百米", "gāi chuán cháng yuē sān bǎi mǐ"},
               {"凡尔赛宫的镜厅长约73米", "fán ěr sài gōng de jìng tīng cháng yuē 73 mǐ"},
               {"这根绳子长约两米", "zhè gēn shéng zi cháng yuē liǎng mǐ"},
               {"桌长约1米", "zhuō cháng yuē 1 mǐ"},
               {"船长约翰来了", "chuán zhǎng yuē hàn lái le"},
               {"船长约四十岁", "chuán zhǎng yuē sì shí suì"},
               {"院长约他们三点见面", "yuàn zhǎng yuē tā men sān diǎn jiàn miàn"},
               {"队长达3年", "duì zhǎng dá 3 nián"}});
}

// 目的 after 该项, 各项 and the like is the project and the particle, not the aim; the aim stays
// where nothing of a project comes before it.
TEST(PinyinReading, ProjectsBeforeTheParticleDe) {
    expectAll({{"该项目的负责人", "gāi xiàng mù de fù zé rén"},
               {"各项目的预算", "gè xiàng mù de yù suàn"},
               {"该项目的代表性传承", "gāi xiàng mù de dài biǎo xìng chuán chéng"},
               {"各科目的成绩", "gè kē mù de chéng jì"},
               {"该栏目的主持人", "gāi lán mù de zhǔ chí rén"},
               {"该项目的目的是", "gāi xiàng mù de mù dì shì"},
               {"为了这个目的", "wèi le zhè gè mù dì"},
               {"达到目的", "dá dào mù dì"}});
}

// 多地 and 少地 after a word of degree are "more" and the particle (更多地关注); many places, a
// region and places stay dì.
TEST(PinyinReading, MoreAndTheParticleDe) {
    expectAll({{"我们应该更多地关注", "wǒ men yīng gāi gèng duō de guān zhù"},
               {"较多地保留了", "jiào duō de bǎo liú le"},
               {"越来越多地参与", "yuè lái yuè duō de cān yù"},
               {"过少地估计了风险", "guò shǎo de gū jì le fēng xiǎn"},
               {"全国多地出现暴雨", "quán guó duō dì chū xiàn bào yǔ"},
               {"更多地区", "gèng duō dì qū"},
               {"更多地方", "gèng duō dì fāng"}});
}

// Words of hand-read prose the dictionaries read by another sense: the period of mourning sāng
// (沮丧期 of dejection stays sàng), Ningxia's frontier sài (what is stuffed in stays sāi), a few
// strokes shù; and 这头 counting a beast tóu, as 那头 does.
TEST(PinyinReading, MourningFrontiersFewStrokesAndBeasts) {
    expectAll({{"这头牛重五百斤", "zhè tóu niú zhòng wǔ bǎi jīn"},
               {"那头驴", "nà tóu lǘ"},
               {"官员不必守满丧期", "guān yuán bú bì shǒu mǎn sāng qī"},
               {"沮丧期", "jǔ sàng qī"},
               {"宁夏素有塞上江南之称", "níng xià sù yǒu sài shàng jiāng nán zhī chēng"},
               {"把东西塞上", "bǎ dōng xī sāi shàng"},
               {"寥寥数笔", "liáo liáo shù bǐ"}});
}

// Everyday and office words the sources read by another sense, where the typists spell them as the
// standard reads them: 调休 and 联调 adjust, 手刹 brakes, 长不大 grows, 曝出 exposes.
TEST(PinyinReading, OfficeWordsTheTypistsSpellAsTheStandard) {
    expectAll({{"我明天调休", "wǒ míng tiān tiáo xiū"},
               {"系统联调测试", "xì tǒng lián tiáo cè shì"},
               {"拉起手刹", "lā qǐ shǒu shā"},
               {"这孩子总也长不大", "zhè hái zi zǒng yě zhǎng bú dà"},
               {"媒体曝出丑闻", "méi tǐ bào chū chǒu wén"},
               {"一只甲壳虫", "yì zhī jiǎ ké chóng"},
               {"他开一辆雪佛兰", "tā kāi yí liàng xuě fú lán"},
               {"设置为什么都不做", "shè zhì wèi shén me dōu bú zuò"},
               {"把信号调强一点", "bǎ xìn hào tiáo qiáng yì diǎn"}, // adjusting how strong
               {"把灯调亮些", "bǎ dēng tiáo liàng xiē"},
               {"他被调小组工作", "tā bèi diào xiǎo zǔ gōng zuò"},
               {"把行高调大一点", "bǎ háng gāo tiáo dà yì diǎn"},
               {"把音高调低", "bǎ yīn gāo tiáo dī"},
               {"他一向高调", "tā yí xiàng gāo diào"}});
}

// 为人 of one's conduct is wéi before what kind of person one is, also after a pronoun that
// elsewhere takes 为 as "for"; it stays wèi where 人 opens a word or a deed for people follows.
// The passive 为…所 closing a clause, one made a crown prince and the copula after a pronoun are
// wéi too; what one feels about something is wèi.
TEST(PinyinReading, ConductPassivesAndDoingForPeople) {
    expectAll({{"他为人很正直", "tā wéi rén hěn zhèng zhí"},
               {"她为人和善", "tā wéi rén hé shàn"},
               {"他为人也很随和", "tā wéi rén yě hěn suí hé"},
               {"她为人豪爽，不拘小节", "tā wéi rén háo shuǎng，bù jū xiǎo jié"},
               {"为人父母不容易", "wéi rén fù mǔ bù róng yì"},
               {"医生为人治病", "yī shēng wèi rén zhì bìng"},
               {"他为人排忧解难", "tā wèi rén pái yōu jiě nàn"},
               {"他们为人民做了很多事", "tā men wèi rén mín zuò le hěn duō shì"},
               {"因为人手不够", "yīn wèi rén shǒu bú gòu"},
               {"我为人人，人人为我", "wǒ wèi rén rén，rén rén wèi wǒ"},
               {"这些都为他所用。", "zhè xiē dōu wéi tā suǒ yòng。"},
               {"早已为世人所知。", "zǎo yǐ wéi shì rén suǒ zhī。"},
               {"他为自己所说的话负责。", "tā wèi zì jǐ suǒ shuō de huà fù zé。"},
               {"我为他所做的一切感动。", "wǒ wèi tā suǒ zuò de yí qiè gǎn dòng。"},
               {"皇帝立他为太子", "huáng dì lì tā wéi tài zǐ"},
               {"他为河北人。", "tā wéi hé běi rén。"},
               {"我们为同学。", "wǒ men wéi tóng xué。"},
               {"他为国家效力。", "tā wèi guó jiā xiào lì。"},
               {"老师为这件事很生气。", "lǎo shī wèi zhè jiàn shì hěn shēng qì。"},
               {"该湖为非常重要的湿地。", "gāi hú wéi fēi cháng zhòng yào de shī dì。"}});
}

// Lines of forms and code are háng in 多行 and 单行, but a one-way street stays xíng; rowing is
// huá xíng, and a concrete floor is a floor, not the particle.
TEST(PinyinReading, LinesOfFormsRowingAndFloors) {
    expectAll({{"多行文本框", "duō háng wén běn kuàng"},
               {"单行输入框", "dān háng shū rù kuàng"},
               {"数据透视表的行标签", "shù jù tòu shì biǎo de háng biāo qiān"},
               {"这里是单行道", "zhè lǐ shì dān xíng dào"},
               {"船员们持桨划行", "chuán yuán men chí jiǎng huá xíng"},
               {"水泥地很滑", "shuǐ ní dì hěn huá"},
               {"泥地很难走", "ní dì hěn nán zǒu"},
               {"瓷砖地很凉", "cí zhuān dì hěn liáng"},
               {"流利地说英语", "liú lì de shuō yīng yǔ"}});
}

// 得 after a feeling or a quality is the particle of how much, de, also where 心得 (an insight)
// would take the 心 or 不得了 follows; 心得 of study and 得到 keep dé.
TEST(PinyinReading, FeelingsAndTheDeOfHowMuch) {
    expectAll({{"他伤心得哭了", "tā shāng xīn de kū le"},
               {"他恶心得想吐", "tā ě xīn de xiǎng tù"},
               {"他闹心得很", "tā nào xīn de hěn"},
               {"他生气得不得了", "tā shēng qì de bù dé liǎo"},
               {"比赛精彩得不得了", "bǐ sài jīng cǎi de bù dé liǎo"},
               {"牙疼得厉害", "yá téng de lì hài"},
               {"高兴得跳了起来", "gāo xìng de tiào le qǐ lái"},
               {"她痛苦得眼泪都流出来了", "tā tòng kǔ de yǎn lèi dōu liú chū lái le"},
               {"他说得流利得像母语", "tā shuō de liú lì de xiàng mǔ yǔ"},
               {"得意得满脸通红", "dé yì de mǎn liǎn tōng hóng"},
               {"他的肚子饿得咕咕叫", "tā de dù zi è de gū gū jiào"},
               {"恐怕得下雨", "kǒng pà děi xià yǔ"},
               {"交流学习心得", "jiāo liú xué xí xīn dé"},
               {"他的伤心得到了安慰", "tā de shāng xīn dé dào le ān wèi"}});
}

// 吐 letting out a breath, smoke or spit is tǔ; what comes up from the stomach stays tù.
TEST(PinyinReading, BreathAndSpitAreLetOut) {
    expectAll({{"他长长地吐了一口气", "tā cháng cháng de tǔ le yì kǒu qì"},
               {"他吐了一口痰", "tā tǔ le yì kǒu tán"},
               {"他吐口唾沫", "tā tǔ kǒu tuò mò"},
               {"吐了一口血", "tù le yì kǒu xiě"},
               {"孩子吐了一地", "hái zi tù le yí dì"}});
}

// Bearing fruit is jiē, tying and freezing jié; medicine counted in doses is fù, taking it fú; a
// place left vacant is kòng, empty hands kōng.
TEST(PinyinReading, FruitDosesAndVacancies) {
    expectAll({{"今年桃树结了很多桃子", "jīn nián táo shù jiē le hěn duō táo zi"},
               {"树上结满了苹果", "shù shàng jiē mǎn le píng guǒ"},
               {"湖面结了冰", "hú miàn jié le bīng"},
               {"他们结了婚结果又离了", "tā men jié le hūn jié guǒ yòu lí le"},
               {"这服药要煎半小时", "zhè fù yào yào jiān bàn xiǎo shí"},
               {"吃了一服药", "chī le yí fù yào"},
               {"他按时服药", "tā àn shí fú yào"},
               {"这间屋子空着", "zhè jiān wū zi kòng zhe"},
               {"他空着手来的", "tā kōng zhe shǒu lái de"},
               {"把这个位置空出来", "bǎ zhè gè wèi zhì kòng chū lái"}});
}

// 倒 after what 把 leads is poured (dào), after the verb that felled it fallen (dǎo); 转 of a body, a
// corner or a direction turned once is zhuǎn, going round zhuàn.
TEST(PinyinReading, PouredAndTurned) {
    expectAll({{"把剩下的菜倒了吧", "bǎ shèng xià de cài dào le ba"},
               {"把垃圾倒了", "bǎ lā jī dào le"},
               {"把杯子碰倒了", "bǎ bēi zi pèng dǎo le"},
               {"他把我推倒了", "tā bǎ wǒ tuī dǎo le"},
               {"他转了个身", "tā zhuǎn le gè shēn"},
               {"他把车转了个方向", "tā bǎ chē zhuǎn le gè fāng xiàng"},
               {"她在商场里转了一圈", "tā zài shāng chǎng lǐ zhuàn le yì quān"}});
}
