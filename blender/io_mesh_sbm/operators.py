"""The operators File > Export > SBM and File > Import > SBM, the object's
cage property and its panel, and the export presets."""

import os

import bpy
from bpy.props import BoolProperty, EnumProperty, PointerProperty, StringProperty
from bpy_extras.io_utils import ExportHelper, ImportHelper

from . import exporting, importing
from .options import OPTIONS, PRESETS, enabled
from .sdk import quorvel

_NO_PRESET = "NONE"
_PRESET_DIR = os.path.join("presets", "operator", "export_mesh.sbm")


def _apply_preset(self, _context):
    for key, value in PRESETS.get(self.preset, (None, {}))[1].items():
        setattr(self, key, value)


def _option_changed(key):
    # An option changed away from the chosen preset's value leaves the preset.
    def changed(self, _context):
        values = PRESETS.get(self.preset, (None, {}))[1]
        if key in values and getattr(self, key) != values[key]:
            self.preset = _NO_PRESET
    return changed


def _option_values(operator):
    values = {o.key: getattr(operator, o.key) for o in OPTIONS}
    values.update(PRESETS.get(operator.preset, (None, {}))[1])
    return values


class ExportSBM(bpy.types.Operator, ExportHelper):
    """Export meshes to an SBM file for baking"""
    bl_idname = "export_mesh.sbm"
    bl_label = "Export SBM"
    bl_options = {"PRESET"}

    filename_ext = ".sbm"
    filter_glob: StringProperty(default="*.sbm", options={"HIDDEN"})
    use_selection: BoolProperty(name="Selected only", description="Export the selected objects only")
    preset: EnumProperty(
        name="Preset", description="Set the options for a kind of mesh",
        items=[(_NO_PRESET, "None", "Options as set")] + [(k, label, label) for k, (label, _) in PRESETS.items()],
        update=_apply_preset)

    def draw(self, _context):
        layout = self.layout
        layout.prop(self, "preset")
        layout.prop(self, "use_selection")
        values = {o.key: getattr(self, o.key) for o in OPTIONS}
        for o in OPTIONS:
            row = layout.row()
            row.enabled = enabled(values, o.key)
            row.prop(self, o.key)

    def _log(self, line):
        self.report({"INFO"}, line)

    def _steps(self, context):
        return exporting.run(context.view_layer, context.evaluated_depsgraph_get(), self.filepath,
                             _option_values(self), self.use_selection, self._log)

    def execute(self, context):
        # From the menu the export runs step by step; from a script, to its end.
        if self.options.is_invoke and context.window is not None and not bpy.app.background:
            return self._start_modal(context)
        wm = context.window_manager
        wm.progress_begin(0, 100)
        try:
            written = exporting.export_file(context, self.filepath, _option_values(self), self.use_selection,
                                            self._log, lambda _text, percent: wm.progress_update(percent))
        except (quorvel.Error, ValueError, MemoryError) as error:
            self.report({"ERROR"}, str(error))
            return {"CANCELLED"}
        finally:
            wm.progress_end()
        return {"FINISHED"} if written else {"CANCELLED"}

    # Interactive runs take one step per timer event, so that Esc is seen
    # between steps; stopping leaves nothing written.
    def _start_modal(self, context):
        self._run = self._steps(context)
        wm = context.window_manager
        self._timer = wm.event_timer_add(0.001, window=context.window)
        wm.progress_begin(0, 100)
        wm.modal_handler_add(self)
        return {"RUNNING_MODAL"}

    def _end_modal(self, context):
        wm = context.window_manager
        wm.event_timer_remove(self._timer)
        wm.progress_end()
        context.workspace.status_text_set(None)

    def modal(self, context, event):
        if event.type == "ESC":
            self._run.close()
            self._end_modal(context)
            self.report({"WARNING"}, "Aborted by user")
            return {"CANCELLED"}
        if event.type != "TIMER":
            return {"RUNNING_MODAL"}
        try:
            text, percent = next(self._run)
        except StopIteration as done:
            self._end_modal(context)
            return {"FINISHED"} if done.value else {"CANCELLED"}
        except (quorvel.Error, ValueError, MemoryError) as error:
            self._end_modal(context)
            self.report({"ERROR"}, str(error))
            return {"CANCELLED"}
        context.window_manager.progress_update(percent)
        context.workspace.status_text_set(f"{text} (Esc to stop)")
        return {"RUNNING_MODAL"}


ExportSBM.__annotations__.update(
    {o.key: BoolProperty(name=o.label, description=o.description, update=_option_changed(o.key)) for o in OPTIONS})


class ImportSBM(bpy.types.Operator, ImportHelper):
    """Import the meshes of an SBM file"""
    bl_idname = "import_mesh.sbm"
    bl_label = "Import SBM"
    bl_options = {"UNDO"}

    filename_ext = ".sbm"
    filter_glob: StringProperty(default="*.sbm", options={"HIDDEN"})

    def execute(self, context):
        wm = context.window_manager
        wm.progress_begin(0, 100)
        try:
            added = importing.import_file(context, self.filepath, lambda line: self.report({"WARNING"}, line),
                                          lambda _text, percent: wm.progress_update(percent))
        except (quorvel.Error, ValueError, MemoryError) as error:
            self.report({"ERROR"}, str(error))
            return {"CANCELLED"}
        finally:
            wm.progress_end()
        if not added:
            self.report({"WARNING"}, "No mesh of the file could be imported")
            return {"CANCELLED"}
        return {"FINISHED"}


class OBJECT_PT_sbm_cage(bpy.types.Panel):
    bl_label = "SBM Cage"
    bl_space_type = "PROPERTIES"
    bl_region_type = "WINDOW"
    bl_context = "object"
    bl_options = {"DEFAULT_CLOSED"}

    @classmethod
    def poll(cls, context):
        return context.object is not None and context.object.type in exporting.ELIGIBLE_TYPES

    def draw(self, context):
        self.layout.prop(context.object, "sbm_cage", text="Cage")


def _cage_poll(self, obj):
    return obj is not self and obj.type in exporting.ELIGIBLE_TYPES


def _menu_export(self, _context):
    self.layout.operator(ExportSBM.bl_idname, text="SBM (.sbm)")


def _menu_import(self, _context):
    self.layout.operator(ImportSBM.bl_idname, text="SBM (.sbm)")


def preset_text(values):
    """The text of an operator preset file that sets these option values."""
    lines = ["import bpy", "op = bpy.context.active_operator", f"op.preset = '{_NO_PRESET}'"]
    lines += [f"op.{key} = {value}" for key, value in values.items()]
    return "\n".join(lines) + "\n"


def install_presets():
    """Writes the preset files into the user's operator presets where they
    are missing (a preset the user changed is kept)."""
    folder = bpy.utils.user_resource("SCRIPTS", path=_PRESET_DIR, create=True)
    if not folder:
        return
    for label, values in PRESETS.values():
        path = os.path.join(folder, label + ".py")
        if not os.path.exists(path):
            with open(path, "w", encoding="utf-8") as out:
                out.write(preset_text(values))


CLASSES = (ExportSBM, ImportSBM, OBJECT_PT_sbm_cage)


def register():
    bpy.types.Object.sbm_cage = PointerProperty(
        type=bpy.types.Object, name="SBM cage", poll=_cage_poll,
        description=f"The object whose mesh is this object's cage (none: an object named "
                    f"<name>{exporting.CAGE_SUFFIX}); used when it has the same vertices and triangles")
    for cls in CLASSES:
        bpy.utils.register_class(cls)
    bpy.types.TOPBAR_MT_file_export.append(_menu_export)
    bpy.types.TOPBAR_MT_file_import.append(_menu_import)
    try:
        install_presets()
    except OSError:
        pass  # the presets are a convenience; the preset property does the same


def unregister():
    bpy.types.TOPBAR_MT_file_import.remove(_menu_import)
    bpy.types.TOPBAR_MT_file_export.remove(_menu_export)
    for cls in reversed(CLASSES):
        bpy.utils.unregister_class(cls)
    del bpy.types.Object.sbm_cage
