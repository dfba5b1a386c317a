/*
 * Describes the options of the command that makes videos smaller, and turns the parsed command
 * line into a recipe for the queue. options() and recipe() both build the same option set, so the
 * names offered and the names read back cannot differ. recipe() starts from the queue's defaults,
 * passes them field by field through an OptionReader, and returns either the reader's error or a
 * finished VideoRecipe. Nothing is kept between calls.
 */
#include "cli/video_kind.h"

#include "cli/command_options.h"
#include "cli/option_reader.h"
#include "engine/video/video_plan.h"
#include "queue/defaults.h"
#include "queue/video_recipe.h"

using namespace Qt::StringLiterals;

namespace quarnel::cli {

namespace {

using config::I18n;

// The video page's options, as the command line names them.
struct VideoOptionSet {
    explicit VideoOptionSet(const I18n& tr);

    // These lists must stay declared above the options. Members are initialised in the order of
    // declaration, and the options' initialisers read the lists; the other way round they would
    // read lists that do not exist yet.
    OptionNames resolutions, goals, encoders, formats, audio;
    QCommandLineOption resolution, goal, fit, enlarge, encoder, format, audio_kbps, keep_hdr,
        keep_location;

    // A new option has to be added here as well as to the members: this list is what options()
    // hands out, while recipe() asks the parser for options by member.
    QList<QCommandLineOption> list() const {
        return {resolution, goal,       fit,      enlarge,      encoder,
                format,     audio_kbps, keep_hdr, keep_location};
    }
};

// The defaults named in the help come from queue::video_defaults(), which is also where recipe()
// starts, so changing a default there changes both together.
VideoOptionSet::VideoOptionSet(const I18n& tr)
    : resolutions(resolution_names(tr)), goals(video_goal_names(tr)), encoders(encoder_names(tr)),
      formats(format_names(tr)), audio(audio_names(tr)),
      resolution(choice_option(tr, u"resolution"_s, u"size"_s, "cli_opt_resolution", resolutions,
                               engine::id_of(queue::video_defaults().resolution))),
      goal(choice_option(tr, u"goal"_s, u"goal"_s, "cli_opt_goal", goals,
                         engine::id_of(queue::video_defaults().goal))),
      fit(value_option(u"fit"_s, u"size"_s, tr.t(u"cli_opt_fit"_s))),
      enlarge(flag_option(tr, u"enlarge"_s, "cli_opt_enlarge")),
      encoder(choice_option(tr, u"encoder"_s, u"encoder"_s, "cli_opt_encoder", encoders,
                            engine::id_of(queue::video_defaults().encoder))),
      format(choice_option(tr, u"format"_s, u"format"_s, "cli_opt_format", formats,
                           engine::id_of(queue::video_defaults().format))),
      audio_kbps(choice_option(tr, u"audio"_s, u"kbps"_s, "cli_opt_audio", audio,
                               QString::number(queue::video_defaults().audio_kbps))),
      keep_hdr(flag_option(tr, u"keep-hdr"_s, "cli_opt_keep_hdr")),
      keep_location(flag_option(tr, u"keep-location"_s, "cli_opt_keep_location")) {}

// The usage error of asking to keep HDR with options that cannot.
QString keep_hdr_refusal(engine::HdrKeepBlock block) {
    // Any block other than the encoder gets the container message, so a new HdrKeepBlock value
    // would need its own case here.
    return block == engine::HdrKeepBlock::Encoder ? u"cli_keep_hdr_needs_h265"_s
                                                  : u"cli_keep_hdr_needs_container"_s;
}

} // namespace

QString VideoCommand::summary(const I18n& i18n) const {
    return i18n.t(u"cli_cmd_video"_s);
}

QString VideoCommand::about(const I18n& i18n) const {
    return i18n.t(u"cli_about_video"_s);
}

QList<QCommandLineOption> VideoCommand::options(const I18n& i18n) const {
    return VideoOptionSet(i18n).list();
}

CommandKind::Reading VideoCommand::recipe(const QCommandLineParser& parser,
                                          const I18n& i18n) const {
    const VideoOptionSet o(i18n);
    OptionReader reader(parser, i18n);
    // A copy of the defaults, which the reads below adjust; the recipe is made from it at the end.
    engine::EncodeOptions v = queue::video_defaults();
    reader.choice(o.resolution, o.resolutions, v.resolution);
    // Both this call and the next are given v.size_limit. The size from --fit is read second, so
    // that the default size passed here does not replace it.
    reader.goal_choice(o.goal, o.goals, v.goal, v.size_limit, engine::VIDEO_FIT_DEFAULT_BYTES);
    reader.size_limit(o.fit, v.size_limit);
    // The flag and the field have opposite senses: --enlarge turns never_enlarge off.
    reader.off_when_given(o.enlarge, v.never_enlarge);
    reader.choice(o.encoder, o.encoders, v.encoder);
    reader.choice(o.format, o.formats, v.format);
    reader.number_choice(o.audio_kbps, o.audio, v.audio_kbps);
    reader.on_when_given(o.keep_hdr, v.keep_hdr);
    // This check looks at the options as a whole, so it has to come after the encoder, the format
    // and keep_hdr have been read. A block matters only when keeping HDR was asked for; without
    // that, the same encoder and format are accepted.
    if (const std::optional<engine::HdrKeepBlock> block = engine::hdr_keep_block(v);
        block && v.keep_hdr) {
        reader.refuse_option(keep_hdr_refusal(*block), o.keep_hdr);
    }
    reader.on_when_given(o.keep_location, v.keep_location);
    // Errors are looked at once, after the last option, so no recipe is made from options of which
    // one was refused.
    if (reader.error()) {
        return *reader.error();
    }
    return std::make_shared<queue::VideoRecipe>(v);
}

} // namespace quarnel::cli
