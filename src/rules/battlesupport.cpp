/*
 * Turns a support kind into its display name and help text. It also decides, at the moment a rule
 * applies, whether a side's support of a given kind is in force.
 */
#include "rules/battlesupport.h"

#include "rules/unit.h"

namespace vs {

std::string String(BattleSupportType t) {
  switch (t) {
    case InFight: return "インファイト";
    case InHighSpirits: return "意気軒昂";
    case HitAndAway: return "一撃離脱";
    case Block: return "ブロック";
    case ReflexAction: return "反応射撃";
    case Ambush: return "待ち伏せ";
    case RemoveMagicRestriction: return "魔力解放";
    case RecoverVitality: return "生命力回復";
    default: return "－";
  }
}

std::string Explain(BattleSupportType t) {
  switch (t) {
    case InFight: return "互いの攻撃を回避不能にし\nディーンの攻撃威力を1.5倍にする";
    case InHighSpirits: return "味方の物理攻撃の威力を1.25倍にする";
    case HitAndAway: return "味方全体の受ける攻撃の命中率を\n0.75倍にし、反撃系スキルを無効化する";
    case Block: return "かばうの発動率を1.5倍にして\n発動時のダメージを0.75倍に軽減";
    case ReflexAction: return "敵の攻撃を25％の確率で封じ\n攻撃者にショックを与える";
    case Ambush: return "迎撃時でも先制で攻撃できる\n相手にアサシンがいると無効化される";
    case RemoveMagicRestriction: return "味方の魔法攻撃の威力を1.25倍にする";
    case RecoverVitality: return "戦闘終了時、味方全員のHPを1/8回復し\n状態異常を全て治す";
    default: return "サポートなし";
  }
}

// owner is checked for null before its hit points and stun are read. The valid field plays no part
// in this test.
bool BattleSupport::JudgeActivation(BattleSupportType kind) const {
  return typ == kind && owner != nullptr && owner->hitPoint != 0 && !owner->IsStunned();
}

}  // namespace vs
