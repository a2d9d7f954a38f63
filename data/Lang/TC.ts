<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<!-- The project's own string table; the ids are the program's string ids. -->
<context>
    <name></name>
    <message id="100">
        <source>OLE initialization failed.  Make sure that the OLE libraries are the correct version.</source>
        <translation>OLE 初始化失敗。請確認 OLE 程式庫的版本正確。</translation>
    </message>
    <message id="101">
        <source>Project</source>
        <translation>專案</translation>
    </message>
    <message id="102">
        <source>MSM toolbar</source>
        <translation>MSM 工具列</translation>
    </message>
    <message id="104">
        <source>API libraries</source>
        <translation>應用函式庫</translation>
    </message>
    <message id="105">
        <source>Set cycle time (1~1600) ms</source>
        <translation>設定週期時間(1~1600)ms</translation>
    </message>
    <message id="106">
        <source>Ladder toolbar</source>
        <translation>階梯圖工具列</translation>
    </message>
    <message id="107">
        <source>Dockable panes</source>
        <translation>停駐窗格</translation>
    </message>
    <message id="108">
        <source>Communication monitor</source>
        <translation>通訊監視</translation>
    </message>
    <message id="112">
        <source>Ladder device toolbar</source>
        <translation>階梯圖裝置工具列</translation>
    </message>
    <message id="116">
        <source>Normally open,contact A</source>
        <translation>常開接點 A</translation>
    </message>
    <message id="117">
        <source>Normally close,contact B</source>
        <translation>常閉接點 B</translation>
    </message>
    <message id="118">
        <source>Rising-edge trigger switch</source>
        <translation>上升緣觸發開關</translation>
    </message>
    <message id="119">
        <source>Falling-edge trigger switch</source>
        <translation>下降緣觸發開關</translation>
    </message>
    <message id="120">
        <source>Output coil</source>
        <translation>輸出線圈</translation>
    </message>
    <message id="121">
        <source>Output inverse coil</source>
        <translation>輸出反相線圈</translation>
    </message>
    <message id="33543">
        <source>Set output</source>
        <translation>設定輸出</translation>
    </message>
    <message id="33544">
        <source>Reset output</source>
        <translation>復歸輸出</translation>
    </message>
    <message id="33545">
        <source>Rising-edge pulse output</source>
        <translation>上升緣脈衝輸出</translation>
    </message>
    <message id="33546">
        <source>Falling-edge pulse output</source>
        <translation>下降緣脈衝輸出</translation>
    </message>
    <message id="33547">
        <source>Inverted output</source>
        <translation>反相輸出</translation>
    </message>
    <message id="33551">
        <source>100 ms timer</source>
        <translation>100ms計時器</translation>
    </message>
    <message id="33550">
        <source>10 ms timer</source>
        <translation>10ms計時器</translation>
    </message>
    <message id="33552">
        <source>Up counter</source>
        <translation>上數計數器</translation>
    </message>
    <message id="33553">
        <source>Down counter</source>
        <translation>下數計數器</translation>
    </message>
    <message id="33554">
        <source>Clock counter</source>
        <translation>時脈計數器</translation>
    </message>
    <message id="33748">
        <source>32-bit greater</source>
        <translation>32位元大於</translation>
    </message>
    <message id="33749">
        <source>32-bit less</source>
        <translation>32位元小於</translation>
    </message>
    <message id="33750">
        <source>32-bit equal</source>
        <translation>32位元等於</translation>
    </message>
    <message id="33751">
        <source>32-bit not equal</source>
        <translation>32位元不等於</translation>
    </message>
    <message id="33752">
        <source>32-bit greater or equal</source>
        <translation>32位元大於等於</translation>
    </message>
    <message id="33753">
        <source>32-bit less or equal</source>
        <translation>32位元小於等於</translation>
    </message>
    <message id="122">
        <source>Enter command:</source>
        <translation>輸入命令:</translation>
    </message>
    <message id="123">
        <source>Enter comment:</source>
        <translation>輸入註解:</translation>
    </message>
    <message id="124">
        <source>Standard</source>
        <translation>標準</translation>
    </message>
    <message id="125">
        <source>Customize...</source>
        <translation>自訂...</translation>
    </message>
    <message id="126">
        <source>Same name, different content </source>
        <translation>指令同名內容相異 </translation>
    </message>
    <message id="127">
        <source>The library does not exist or has no such API</source>
        <translation>函式庫不存在或函式庫不存在此API</translation>
    </message>
    <message id="129">
        <source>Switch to edit mode</source>
        <translation>切換成編輯模式</translation>
    </message>
    <message id="131">
        <source>Switch to use mode</source>
        <translation>切換成使用模式</translation>
    </message>
    <message id="132">
        <source>Windows...</source>
        <translation>視窗(&amp;W)...</translation>
    </message>
    <message id="133">
        <source>File name</source>
        <translation>檔案名稱</translation>
    </message>
    <message id="134">
        <source>Number of POUs</source>
        <translation>程式單元個數</translation>
    </message>
    <message id="135">
        <source>Comment</source>
        <translation>註解</translation>
    </message>
    <message id="137">
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message id="144">
        <source>Set cycle time</source>
        <translation>設定週期時間</translation>
    </message>
    <message id="145">
        <source>Global symbols</source>
        <translation>全域符號</translation>
    </message>
    <message id="146">
        <source>Debug POU</source>
        <translation>除錯程式單元</translation>
    </message>
    <message id="147">
        <source>Comment table</source>
        <translation>註解表</translation>
    </message>
    <message id="148">
        <source>Partition sizes</source>
        <translation>分區大小調整</translation>
    </message>
    <message id="149">
        <source>Tasks</source>
        <translation>工作</translation>
    </message>
    <message id="150">
        <source>Initial program [Task_0]</source>
        <translation>初始化程式 [工作_0]</translation>
    </message>
    <message id="151">
        <source>Task_0 [PLC-cyclic</source>
        <translation>工作_0 [PLC-週期性</translation>
    </message>
    <message id="152">
        <source>Task_1 [Motion-cyclic</source>
        <translation>工作_1 [Motion-週期性</translation>
    </message>
    <message id="153">
        <source>Task_2 [Motion-cyclic</source>
        <translation>工作_2 [Motion-週期性</translation>
    </message>
    <message id="154">
        <source>Task_3 [Motion-cyclic</source>
        <translation>工作_3 [Motion-週期性</translation>
    </message>
    <message id="155">
        <source>Task_1 [Motion-triggered]</source>
        <translation>工作_1 [Motion-動態觸發]</translation>
    </message>
    <message id="156">
        <source>Task_2 [Motion-triggered]</source>
        <translation>工作_2 [Motion-動態觸發]</translation>
    </message>
    <message id="158">
        <source>Task_3 [Motion-triggered]</source>
        <translation>工作_3 [Motion-動態觸發]</translation>
    </message>
    <message id="159">
        <source>Task_background [PLC-background]</source>
        <translation>工作_背景 [PLC-背景]</translation>
    </message>
    <message id="160">
        <source>POUs waiting for a trigger</source>
        <translation>待觸發程式單元</translation>
    </message>
    <message id="161">
        <source>API</source>
        <translation>應用指令</translation>
    </message>
    <message id="162">
        <source>Change to Motion-triggered</source>
        <translation>換成Motion-動態觸發</translation>
    </message>
    <message id="163">
        <source>Change to Motion-cyclic</source>
        <translation>換成Motion-週期性</translation>
    </message>
    <message id="165">
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message id="166">
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message id="167">
        <source>Program compile failed</source>
        <translation>程式編譯失敗</translation>
    </message>
    <message id="169">
        <source>The program last edited was not closed normally. Continue the last edit?</source>
        <translation>上次編輯的程式未正常關閉,是否繼續上次的編輯?</translation>
    </message>
    <message id="170">
        <source>Fixed address table</source>
        <translation>固定位址表</translation>
    </message>
    <message id="171">
        <source>Value</source>
        <translation>數值</translation>
    </message>
    <message id="172">
        <source>Address</source>
        <translation>位址</translation>
    </message>
    <message id="173">
        <source>Data type</source>
        <translation>資料型態</translation>
    </message>
    <message id="177">
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message id="180">
        <source>Open file</source>
        <translation>開檔</translation>
    </message>
    <message id="189">
        <source>Wrong number of input parameters</source>
        <translation>輸入參數個數錯誤</translation>
    </message>
    <message id="190">
        <source>Wrong number of output parameters</source>
        <translation>輸出參數個數錯誤</translation>
    </message>
    <message id="191">
        <source>Wrong number of in-out parameters</source>
        <translation>輸出入參數個數錯誤</translation>
    </message>
    <message id="192">
        <source>No valid data to write</source>
        <translation>沒有正確的資料可供寫入</translation>
    </message>
    <message id="193">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="194">
        <source>Not in edit mode</source>
        <translation>並非編輯模式</translation>
    </message>
    <message id="196">
        <source>Name already used</source>
        <translation>名稱重複</translation>
    </message>
    <message id="197">
        <source>Help(Ctrl+H)</source>
        <translation>幫助(Ctrl+H)</translation>
    </message>
    <message id="198">
        <source>System objects</source>
        <translation>系統物件</translation>
    </message>
    <message id="199">
        <source>This action stops the PLC program. Continue?</source>
        <translation>此動作需停止PLC運行,確定嗎?</translation>
    </message>
    <message id="200">
        <source>Actual acceleration/deceleration out of range, download failed</source>
        <translation>實際加速/減速超出範圍,下載失敗</translation>
    </message>
    <message id="201">
        <source>P2-47=0: Auto resonance suppression - fixed</source>
        <translation>P2-47=0: 自動共振抑制模式-固定</translation>
    </message>
    <message id="202">
        <source>P2-47=1: Auto resonance suppression - fixed after suppression</source>
        <translation>P2-47=1: 自動共振抑制模式-抑振後自動固定</translation>
    </message>
    <message id="203">
        <source>P2-47=2: Auto resonance suppression - continuous</source>
        <translation>P2-47=2: 自動共振抑制模式-持續自動抑振</translation>
    </message>
    <message id="204">
        <source>Instruction decoding error</source>
        <translation>指令解碼錯誤</translation>
    </message>
    <message id="205">
        <source>Wrong task number</source>
        <translation>Task號碼錯誤</translation>
    </message>
    <message id="206">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="207">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="208">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="209">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="210">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="211">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="212">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="213">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="214">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="215">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="216">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="217">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="218">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="219">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="220">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="221">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="222">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="223">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="224">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="225">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="226">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="227">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="228">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="229">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="230">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="232">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="233">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="234">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="235">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="236">
        <source>Entered Q-STOP</source>
        <translation>進入 Q-STOP 狀態</translation>
    </message>
    <message id="237">
        <source>An unknown error occurred</source>
        <translation>發生未知錯誤</translation>
    </message>
    <message id="238">
        <source>Slave</source>
        <translation>從站</translation>
    </message>
    <message id="239">
        <source>Slave (scan failed)</source>
        <translation>從站(掃描失敗)</translation>
    </message>
    <message id="34090">
        <source>Slave (scan cancelled)</source>
        <translation>從站(掃描取消)</translation>
    </message>
    <message id="34740">
        <source>The project is protected by a password: it was not opened.</source>
        <translation>專案受密碼保護: 未開啟.</translation>
    </message>
    <message id="34741">
        <source>The project %1 is open in another Movik (process %2 on %3).
Open it read-only? A project open read-only cannot be saved under its name.</source>
        <translation>專案 %1 已在另一個 Movik 中開啟 (處理程序 %2, 電腦 %3).
以唯讀方式開啟? 唯讀開啟的專案無法以原名稱儲存.</translation>
    </message>
    <message id="34742">
        <source>The project %1 is open read-only: another Movik has it open.
Save it under another name?</source>
        <translation>專案 %1 為唯讀: 另一個 Movik 已開啟它.
以其他名稱儲存?</translation>
    </message>
    <message id="34743">
        <source>The file %1 is open in another Movik (process %2 on %3): nothing was saved.</source>
        <translation>檔案 %1 已在另一個 Movik 中開啟 (處理程序 %2, 電腦 %3): 未儲存.</translation>
    </message>
    <message id="34744">
        <source>The project %1 is open read-only: it is not saved to its file.</source>
        <translation>專案 %1 以唯讀方式開啟: 不會儲存到其檔案.</translation>
    </message>
    <message id="240">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="241">
        <source>The passwords do not match</source>
        <translation>密碼不一致</translation>
    </message>
    <message id="242">
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message id="243">
        <source>Wrong password, please enter it again!</source>
        <translation>密碼比對錯誤,請重新輸入密碼!</translation>
    </message>
    <message id="244">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="245">
        <source>Task already running</source>
        <translation>Task已經執行</translation>
    </message>
    <message id="246">
        <source>Task not running</source>
        <translation>Task非執行狀態</translation>
    </message>
    <message id="247">
        <source>Task switch or timing error</source>
        <translation>Task 切換或時序錯誤</translation>
    </message>
    <message id="248">
        <source>Task switch or timing error</source>
        <translation>Task 切換或時序錯誤</translation>
    </message>
    <message id="249">
        <source>Scan cycle time-out</source>
        <translation>執行週期逾時</translation>
    </message>
    <message id="250">
        <source>Task switch or timing error</source>
        <translation>Task 切換或時序錯誤</translation>
    </message>
    <message id="251">
        <source>Task switch or timing error</source>
        <translation>Task 切換或時序錯誤</translation>
    </message>
    <message id="252">
        <source>Task switch or timing error</source>
        <translation>Task 切換或時序錯誤</translation>
    </message>
    <message id="253">
        <source>Use the program's default path</source>
        <translation>使用程式預設路徑</translation>
    </message>
    <message id="254">
        <source>Use a custom path</source>
        <translation>使用自訂路徑</translation>
    </message>
    <message id="255">
        <source>Search(Ctrl+F)</source>
        <translation>搜尋(Ctrl+F)</translation>
    </message>
    <message id="256">
        <source>Parameter description</source>
        <translation>參數說明</translation>
    </message>
    <message id="257">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="258">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="259">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="260">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="261">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="262">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="263">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="264">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="265">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="266">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="267">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="268">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="269">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="270">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="271">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="272">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="273">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="274">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="275">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="276">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="277">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="278">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="279">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="280">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="281">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="282">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="283">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="284">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="285">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="286">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="287">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="288">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="289">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="290">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="291">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="292">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="293">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="294">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="295">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="296">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="297">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="298">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="299">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="300">
        <source>Build</source>
        <translation>編譯</translation>
    </message>
    <message id="302">
        <source>API library comparison</source>
        <translation>應用函式庫比較</translation>
    </message>
    <message id="303">
        <source>Library comparison</source>
        <translation>函式庫比較</translation>
    </message>
    <message id="304">
        <source>Library A</source>
        <translation>函式庫A</translation>
    </message>
    <message id="305">
        <source>Ladder</source>
        <translation>階梯圖</translation>
    </message>
    <message id="306">
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message id="307">
        <source>Library B</source>
        <translation>函式庫B</translation>
    </message>
    <message id="308">
        <source>A+</source>
        <translation>A+</translation>
    </message>
    <message id="309">
        <source>B+</source>
        <translation>B+</translation>
    </message>
    <message id="310">
        <source>A_Conflict</source>
        <translation>A_Conflict</translation>
    </message>
    <message id="311">
        <source>B_Conflict</source>
        <translation>B_Conflict</translation>
    </message>
    <message id="33723">
        <source>Compare libraries A and B</source>
        <translation>比較AB函式庫</translation>
    </message>
    <message id="33720">
        <source>Specify path</source>
        <translation>指定路徑</translation>
    </message>
    <message id="33504">
        <source>Save</source>
        <translation>存檔</translation>
    </message>
    <message id="312">
        <source>Set value</source>
        <translation>設值</translation>
    </message>
    <message id="313">
        <source>Scope</source>
        <translation>示波器</translation>
    </message>
    <message id="315">
        <source>Parameter editor</source>
        <translation>參數編輯器</translation>
    </message>
    <message id="317">
        <source>E-CAM</source>
        <translation>E-CAM</translation>
    </message>
    <message id="318">
        <source>Status monitor</source>
        <translation>狀態監視</translation>
    </message>
    <message id="319">
        <source>High-speed position capture/compare</source>
        <translation>高速位置抓取/比較</translation>
    </message>
    <message id="320">
        <source>Tuning</source>
        <translation>調機</translation>
    </message>
    <message id="376">
        <source>Stack overflow !!</source>
        <translation>Stack overflow !!</translation>
    </message>
    <message id="377">
        <source>Only be Controlled by Master</source>
        <translation>Only be Controlled by Master</translation>
    </message>
    <message id="378">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="379">
        <source>Cmd buffer full when Motion Cmd Run in PLC task </source>
        <translation>Cmd buffer full when Motion Cmd Run in PLC task </translation>
    </message>
    <message id="380">
        <source> IDX not Defined !</source>
        <translation> IDX not Defined !</translation>
    </message>
    <message id="381">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="382">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="383">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="384">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="385">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="386">
        <source>PLC instruction or task error</source>
        <translation>PLC 指令或 Task 錯誤</translation>
    </message>
    <message id="387">
        <source>Comm. Time-Out : 2nd priority ... (Shown by Drv:AL.020)</source>
        <translation>Comm. Time-Out : 2nd priority ... (Shown by Drv:AL.020)</translation>
    </message>
    <message id="443">
        <source>Count references</source>
        <translation>計算引用次數</translation>
    </message>
    <message id="444">
        <source>Hide built-in symbols</source>
        <translation>隱藏內建符號</translation>
    </message>
    <message id="445">
        <source>Show built-in symbols</source>
        <translation>顯示內建符號</translation>
    </message>
    <message id="446">
        <source>Local symbols</source>
        <translation>區域符號</translation>
    </message>
    <message id="447">
        <source>Libraries used by the project conflict with the versions on this system and are marked with *.
The build uses the project's marked libraries.
Saving also keeps the marked libraries.
Right-click a conflicting library to remove the * and use the system's version.</source>
        <translation>專案使用到的函式庫與系統上的函式庫版本有衝突並標示為*號.
編譯將使用舊專案*號函式庫編譯.
存檔也會使用*號函式庫存檔.
使用者可選擇在衝突的函式庫滑鼠右鍵去除*號,如此,將套用系統的函式庫版本.</translation>
    </message>
    <message id="448">
        <source>Memory access violation</source>
        <translation>記憶體違規存取</translation>
    </message>
    <message id="449">
        <source>Function tables</source>
        <translation>函式表</translation>
    </message>
    <message id="451">
        <source>Function table name</source>
        <translation>函式表名稱</translation>
    </message>
    <message id="453">
        <source>Find variable</source>
        <translation>尋找變數</translation>
    </message>
    <message id="454">
        <source>Function list</source>
        <translation>函式清單</translation>
    </message>
    <message id="455">
        <source>PR tables</source>
        <translation>PR表</translation>
    </message>
    <message id="456">
        <source>PR procedure</source>
        <translation>PR程序</translation>
    </message>
    <message id="457">
        <source>Firmware version</source>
        <translation>韌體版本</translation>
    </message>
    <message id="458">
        <source>Master</source>
        <translation>主站</translation>
    </message>
    <message id="459">
        <source>Please restart the drive!</source>
        <translation>機器請重開!</translation>
    </message>
    <message id="460">
        <source>Latest news</source>
        <translation>最新消息</translation>
    </message>
    <message id="475">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="476">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="477">
        <source>Parameter error of a built-in macro</source>
        <translation>內建巨集參數錯誤</translation>
    </message>
    <message id="59393">
        <source>Wrong number of password characters</source>
        <translation>密碼個數不正確</translation>
    </message>
    <message id="109">
        <source>CPU registers</source>
        <translation>CPU暫存器</translation>
    </message>
    <message id="110">
        <source>Monitor</source>
        <translation>監控</translation>
    </message>
    <message id="111">
        <source>POU library</source>
        <translation>POU程式庫</translation>
    </message>
    <message id="113">
        <source>Extension library</source>
        <translation>擴充函式庫</translation>
    </message>
    <message id="114">
        <source>Ladder input assistant</source>
        <translation>梯形圖輸入助手</translation>
    </message>
    <message id="157">
        <source>Output</source>
        <translation>輸出</translation>
    </message>
    <message id="32830">
        <source>&amp;Compile</source>
        <translation>編譯(&amp;C)</translation>
    </message>
    <message id="32926">
        <source>&amp;Search</source>
        <translation>搜尋(&amp;S)</translation>
    </message>
    <message id="32955">
        <source>&amp;Project tree</source>
        <translation>專案樹(&amp;P)</translation>
    </message>
    <message id="32956">
        <source>&amp;Output</source>
        <translation>輸出(&amp;O)</translation>
    </message>
    <message id="33005">
        <source>Lin&amp;k settings...</source>
        <translation>通訊設定(&amp;K)...</translation>
    </message>
    <message id="33011">
        <source>&amp;Download</source>
        <translation>下載(&amp;D)</translation>
    </message>
    <message id="33148">
        <source>&amp;Run/Stop</source>
        <translation>執行/停止(&amp;R)</translation>
    </message>
    <message id="33178">
        <source>CPU &amp;registers</source>
        <translation>CPU暫存器(&amp;R)</translation>
    </message>
    <message id="33202">
        <source>&amp;Monitor</source>
        <translation>監控(&amp;M)</translation>
    </message>
    <message id="33280">
        <source>&amp;Ladder monitor</source>
        <translation>梯形圖監控(&amp;L)</translation>
    </message>
    <message id="33344">
        <source>POU &amp;library</source>
        <translation>POU程式庫(&amp;L)</translation>
    </message>
    <message id="33450">
        <source>&amp;Extension library</source>
        <translation>擴充函式庫(&amp;E)</translation>
    </message>
    <message id="33575">
        <source>Op&amp;tions...</source>
        <translation>選項(&amp;T)...</translation>
    </message>
    <message id="33677">
        <source>&amp;Machine key...</source>
        <translation>機碼(&amp;M)...</translation>
    </message>
    <message id="33710">
        <source>&amp;Write download image...</source>
        <translation>產生下載映像(&amp;W)...</translation>
    </message>
    <message id="33975">
        <source>&amp;Product page</source>
        <translation>產品網頁(&amp;P)</translation>
    </message>
    <message id="33976">
        <source>&amp;Software page</source>
        <translation>軟體網頁(&amp;S)</translation>
    </message>
    <message id="34007">
        <source>&amp;Looks</source>
        <translation>外觀(&amp;K)</translation>
    </message>
    <message id="34070">
        <source>Classic</source>
        <translation>經典(&amp;1)</translation>
    </message>
    <message id="34071">
        <source>Flat</source>
        <translation>平面(&amp;2)</translation>
    </message>
    <message id="34072">
        <source>Native</source>
        <translation>原生(&amp;3)</translation>
    </message>
    <message id="34073">
        <source>Light</source>
        <translation>淺色(&amp;4)</translation>
    </message>
    <message id="34074">
        <source>Studio</source>
        <translation>工作室(&amp;5)</translation>
    </message>
    <message id="34075">
        <source>Blue</source>
        <translation>藍色(&amp;6)</translation>
    </message>
    <message id="34076">
        <source>Dark</source>
        <translation>黑色(&amp;7)</translation>
    </message>
    <message id="34077">
        <source>Grey</source>
        <translation>銀色(&amp;8)</translation>
    </message>
    <message id="34078">
        <source>Aqua</source>
        <translation>水藍(&amp;9)</translation>
    </message>
    <message id="33518">
        <source>Read &amp;image from drive</source>
        <translation>從驅動器讀取映像(&amp;I)</translation>
    </message>
    <message id="33538">
        <source>&amp;Online</source>
        <translation>連線(&amp;O)</translation>
    </message>
    <message id="33555">
        <source>Ladder input &amp;assistant</source>
        <translation>梯形圖輸入助手(&amp;A)</translation>
    </message>
    <message id="33561">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="33564">
        <source>繁體中文</source>
        <translation>繁體中文</translation>
    </message>
    <message id="33565">
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message id="33601">
        <source>De&amp;bug mode</source>
        <translation>除錯模式(&amp;B)</translation>
    </message>
    <message id="33602">
        <source>Co&amp;mpare with drive</source>
        <translation>與驅動器比較(&amp;M)</translation>
    </message>
    <message id="33663">
        <source>&amp;Default layout</source>
        <translation>預設版面(&amp;D)</translation>
    </message>
    <message id="33667">
        <source>Project &amp;password...</source>
        <translation>專案密碼(&amp;P)...</translation>
    </message>
    <message id="33669">
        <source>&amp;Commissioning...</source>
        <translation>調試(&amp;C)...</translation>
    </message>
    <message id="33718">
        <source>Library &amp;comparison</source>
        <translation>函式庫比較(&amp;C)</translation>
    </message>
    <message id="33915">
        <source>B&amp;urn</source>
        <translation>燒錄(&amp;U)</translation>
    </message>
    <message id="33960">
        <source>Download &amp;tool</source>
        <translation>下載工具(&amp;T)</translation>
    </message>
    <message id="33971">
        <source>Motion network &amp;station...</source>
        <translation>設定主從站(&amp;S)...</translation>
    </message>
    <message id="34001">
        <source>&amp;View</source>
        <translation>檢視(&amp;V)</translation>
    </message>
    <message id="34002">
        <source>&amp;Build</source>
        <translation>建置(&amp;B)</translation>
    </message>
    <message id="34003">
        <source>O&amp;nline</source>
        <translation>線上(&amp;N)</translation>
    </message>
    <message id="34004">
        <source>&amp;Language</source>
        <translation>語言(&amp;L)</translation>
    </message>
    <message id="34010">
        <source>&amp;Full screen</source>
        <translation>全螢幕(&amp;F)</translation>
    </message>
    <message id="34000">
        <source>&amp;File</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message id="34005">
        <source>&amp;Help</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message id="34006">
        <source>&amp;Recent Projects</source>
        <translation>最近的專案(&amp;R)</translation>
    </message>
    <message id="57600">
        <source>&amp;New...</source>
        <translation>新增專案(&amp;N)...</translation>
    </message>
    <message id="57601">
        <source>&amp;Open...</source>
        <translation>開啟專案(&amp;O)...</translation>
    </message>
    <message id="57603">
        <source>&amp;Save</source>
        <translation>儲存(&amp;S)</translation>
    </message>
    <message id="33520">
        <source>Save &amp;As...</source>
        <translation>另存新檔(&amp;A)...</translation>
    </message>
    <message id="33576">
        <source>&amp;Close Project</source>
        <translation>關閉專案(&amp;C)</translation>
    </message>
    <message id="57665">
        <source>E&amp;xit</source>
        <translation>結束(&amp;X)</translation>
    </message>
    <message id="33935">
        <source>&amp;Help</source>
        <translation>說明文件(&amp;H)</translation>
    </message>
    <message id="57664">
        <source>&amp;About Movik...</source>
        <translation>關於 Movik(&amp;A)...</translation>
    </message>
    <message id="34020">
        <source>Select Device</source>
        <translation>選擇裝置</translation>
    </message>
    <message id="34021">
        <source>Project name</source>
        <translation>專案名稱</translation>
    </message>
    <message id="34022">
        <source>Device type</source>
        <translation>裝置類型</translation>
    </message>
    <message id="34024">
        <source>About Movik</source>
        <translation>關於 Movik</translation>
    </message>
    <message id="34025">
        <source>Version:%1</source>
        <translation>版本:%1</translation>
    </message>
    <message id="34026">
        <source>Release Date:%1</source>
        <translation>發行日期:%1</translation>
    </message>
    <message id="34027">
        <source>Movik Download!</source>
        <translation>Movik 下載!</translation>
    </message>
    <message id="34028">
        <source>Quorvel Site</source>
        <translation>Quorvel 網站</translation>
    </message>
    <message id="34029">
        <source>Open File</source>
        <translation>開啟檔案</translation>
    </message>
    <message id="34030">
        <source>Save File</source>
        <translation>儲存檔案</translation>
    </message>
    <message id="34031">
        <source>Save Current Project?</source>
        <translation>是否儲存目前的專案?</translation>
    </message>
    <message id="34033">
        <source>Project saving complete!</source>
        <translation>專案儲存完成!</translation>
    </message>
    <message id="34034">
        <source>Project saving fail!</source>
        <translation>專案儲存失敗!</translation>
    </message>
    <message id="34035">
        <source>Project autosaved:</source>
        <translation>專案已自動儲存:</translation>
    </message>
    <message id="34036">
        <source>Project autosave failed:</source>
        <translation>專案自動儲存失敗:</translation>
    </message>
    <message id="34037">
        <source>Project autosave failed: see the output list</source>
        <translation>專案自動儲存失敗: 請看輸出清單</translation>
    </message>
    <message id="34038">
        <source>%1 is not a project file (*.qpf): it was not opened.</source>
        <translation>%1 不是專案檔 (*.qpf): 未開啟.</translation>
    </message>
    <message id="34039">
        <source>The project %1 could not be opened:
%2</source>
        <translation>無法開啟專案 %1:
%2</translation>
    </message>
    <message id="34040">
        <source>The download tool %1 is not installed.</source>
        <translation>下載工具 %1 未安裝.</translation>
    </message>
    <message id="34041">
        <source>The help file %1 is not installed.</source>
        <translation>說明檔 %1 未安裝.</translation>
    </message>
    <message id="34042">
        <source>Full screen: Alt+Enter returns to the window</source>
        <translation>全螢幕: Alt+Enter 返回視窗</translation>
    </message>
    <message id="34043">
        <source>No project is open: File &gt; New (Ctrl+N) or File &gt; Open (Ctrl+O)</source>
        <translation>沒有開啟的專案: 檔案 &gt; 新增專案 (Ctrl+N) 或 檔案 &gt; 開啟專案 (Ctrl+O)</translation>
    </message>
    <message id="34044">
        <source>The instruction help is not installed with this program.</source>
        <translation>本程式未安裝指令說明.</translation>
    </message>
    <message id="34045">
        <source>The parameter descriptions are not installed with this program.</source>
        <translation>本程式未安裝參數說明.</translation>
    </message>
    <message id="34046">
        <source>No news: this installation has no news page.</source>
        <translation>沒有最新消息: 本安裝沒有消息頁.</translation>
    </message>
    <message id="34047">
        <source>Online: %1, station %2</source>
        <translation>已連線: %1, 站號 %2</translation>
    </message>
    <message id="34048">
        <source>Not online: %1</source>
        <translation>未連線: %1</translation>
    </message>
    <message id="34049">
        <source>The path %1 names no folder and file: nothing was saved.</source>
        <translation>路徑 %1 不含資料夾與檔名: 未儲存.</translation>
    </message>
    <message id="34050">
        <source>Communication Setting</source>
        <translation>通訊設定</translation>
    </message>
    <message id="34051">
        <source>Port</source>
        <translation>連接埠</translation>
    </message>
    <message id="34052">
        <source>Station</source>
        <translation>站號</translation>
    </message>
    <message id="34053">
        <source>Baud rate</source>
        <translation>鮑率</translation>
    </message>
    <message id="34054">
        <source>Protocol</source>
        <translation>通訊格式</translation>
    </message>
    <message id="34055">
        <source>Connector</source>
        <translation>連接器</translation>
    </message>
    <message id="34056">
        <source>Auto Detect</source>
        <translation>自動偵測</translation>
    </message>
    <message id="34057">
        <source>Detect This Port</source>
        <translation>偵測此連接埠</translation>
    </message>
    <message id="34058">
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message id="34059">
        <source>The station must lie within 1~127 (0x01~0x7F).</source>
        <translation>站號必須在 1~127 (0x01~0x7F) 之間.</translation>
    </message>
    <message id="34060">
        <source>There is no port %1.</source>
        <translation>沒有連接埠 %1.</translation>
    </message>
    <message id="34061">
        <source>&amp;Copy</source>
        <translation>複製(&amp;C)</translation>
    </message>
    <message id="34062">
        <source>C&amp;lear</source>
        <translation>清除(&amp;L)</translation>
    </message>
    <message id="34063">
        <source>&amp;Hide</source>
        <translation>隱藏(&amp;H)</translation>
    </message>
    <message id="34064">
        <source>untitled</source>
        <translation>未命名</translation>
    </message>
    <message id="33150">
        <source>Hold task 0</source>
        <translation>暫停工作 0</translation>
    </message>
    <message id="33151">
        <source>Hold task 1</source>
        <translation>暫停工作 1</translation>
    </message>
    <message id="33152">
        <source>Hold task 2</source>
        <translation>暫停工作 2</translation>
    </message>
    <message id="33153">
        <source>Hold task 3</source>
        <translation>暫停工作 3</translation>
    </message>
    <message id="33170">
        <source>Hold the background task</source>
        <translation>暫停背景工作</translation>
    </message>
    <message id="33174">
        <source>Refresh once</source>
        <translation>更新一次</translation>
    </message>
    <message id="33175">
        <source>Continuous refresh</source>
        <translation>連續更新</translation>
    </message>
    <message id="33177">
        <source>Single ste&amp;p</source>
        <translation>單步執行(&amp;P)</translation>
    </message>
    <message id="33203">
        <source>Refresh</source>
        <translation>更新</translation>
    </message>
    <message id="33204">
        <source>Continuous refresh</source>
        <translation>連續更新</translation>
    </message>
    <message id="33212">
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message id="33213">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="33600">
        <source>Step ov&amp;er</source>
        <translation>逐程序執行(&amp;E)</translation>
    </message>
    <message id="33603">
        <source>&amp;Go to breakpoint</source>
        <translation>到中斷點(&amp;G)</translation>
    </message>
    <message id="33647">
        <source>All registers in hexadecimal</source>
        <translation>全部十六進位</translation>
    </message>
    <message id="33648">
        <source>All registers in decimal</source>
        <translation>全部十進位</translation>
    </message>
    <message id="33766">
        <source>Clear all</source>
        <translation>全部清除</translation>
    </message>
    <message id="375">
        <source>Add watch</source>
        <translation>新增監控</translation>
    </message>
    <message id="34190">
        <source>Application instruction</source>
        <translation>應用指令</translation>
    </message>
    <message id="34191">
        <source>&amp;Application instruction:</source>
        <translation>應用指令(&amp;A):</translation>
    </message>
    <message id="34192">
        <source>Operand &amp;1:</source>
        <translation>參數1(&amp;S):</translation>
    </message>
    <message id="34193">
        <source>Operand &amp;2:</source>
        <translation>參數2(&amp;D):</translation>
    </message>
    <message id="60000">
        <source>Go to line</source>
        <translation>移至行</translation>
    </message>
    <message id="60001">
        <source>Line number (0 - %1):</source>
        <translation>行號 (0 - %1):</translation>
    </message>
    <message id="60002">
        <source> (%1 words; the program area holds %2 words)</source>
        <translation> (%1 字組；程式區容量 %2 字組)</translation>
    </message>
    <message id="60200">
        <source>The library is already in this folder: nothing was exported.</source>
        <translation>程式庫已在此資料夾中：未匯出任何檔案。</translation>
    </message>
    <message id="60205">
        <source>%1: the program is too long: %2 lines of code with this POU (%3 its own), at most %4 lines allowed.</source>
        <translation>%1：程式過長：加上此 POU 共 %2 行程式碼（其本身 %3 行），最多允許 %4 行。</translation>
    </message>
    <message id="60202">
        <source>Line %1: %2
%3 variables before it were taken (%4 already present were skipped); line %1 and the lines after it were not.</source>
        <translation>第 %1 行：%2
此行之前已匯入 %3 個變數（略過已存在的 %4 個）；第 %1 行及其後各行未匯入。</translation>
    </message>
    <message id="60203">
        <source>Reading the variable file %1...</source>
        <translation>正在讀取變數檔 %1...</translation>
    </message>
    <message id="60204">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="60201">
        <source>The POU name "%1" in %2 is refused: %3
Nothing was imported.</source>
        <translation>檔案 %2 中的 POU 名稱「%1」不被接受：%3
未匯入任何內容。</translation>
    </message>
    <message id="60400">
        <source>The drive did not confirm the step (%1) and did not do it: task %2 is still at PC %3, %4.</source>
        <translation>驅動器未確認單步 (%1),也未執行: 任務 %2 仍在 PC %3, %4。</translation>
    </message>
    <message id="60401">
        <source>The drive did not confirm the step (%1), but did it: task %2 is now at PC %3, %4.</source>
        <translation>驅動器未確認單步 (%1),但已執行: 任務 %2 現在在 PC %3, %4。</translation>
    </message>
    <message id="60402">
        <source>The drive did not confirm the step (%1) and does not answer now: whether task %2 stepped is not known.</source>
        <translation>驅動器未確認單步 (%1),現在也沒有回應: 無法得知任務 %2 是否已執行單步。</translation>
    </message>
    <message id="60403">
        <source>held</source>
        <translation>暫停中</translation>
    </message>
    <message id="60404">
        <source>not held</source>
        <translation>未暫停</translation>
    </message>
    <message id="60405">
        <source>Task %1 stepped to PC %2, which is on no line of the program in the project (%3). The drive may hold another program: build and download it again.</source>
        <translation>任務 %1 單步到 PC %2,該位址不在專案程式的任何一行 (%3)。驅動器中可能是別的程式: 請重新編譯並下載。</translation>
    </message>
    <message id="60420">
        <source>%1 is outside %2, which holds %3 to %4.</source>
        <translation>%1 超出 %2 區的範圍 (%3 至 %4)。</translation>
    </message>
    <message id="60421">
        <source>Only a row of one raw word can be set (this row has %1).</source>
        <translation>只能設定一個字組的原始資料列 (此列有 %1 個)。</translation>
    </message>
    <message id="60422">
        <source>%1 is no raw word: type four hexadecimal digits, 0000 to FFFF.</source>
        <translation>%1 不是字組值: 請輸入四位十六進位數字, 0000 至 FFFF。</translation>
    </message>
    <message id="60423">
        <source>%1 is no INT value: type a whole number from %2 to %3, or 0x and one to %4 hexadecimal digits.</source>
        <translation>%1 不是 INT 值: 請輸入 %2 至 %3 的整數，或 0x 加一至 %4 位十六進位數字。</translation>
    </message>
    <message id="60424">
        <source>%1 is no DINT value: type a whole number from %2 to %3, or 0x and one to %4 hexadecimal digits.</source>
        <translation>%1 不是 DINT 值: 請輸入 %2 至 %3 的整數，或 0x 加一至 %4 位十六進位數字。</translation>
    </message>
    <message id="60425">
        <source>%1 is no REAL48 value: type 0 or a number from %2 to %3 in size, such as 2.5 or -1E3.</source>
        <translation>%1 不是 REAL48 值: 請輸入 0 或大小在 %2 至 %3 之間的數字, 例如 2.5 或 -1E3。</translation>
    </message>
    <message id="60426">
        <source>A row of type %1 cannot be set.</source>
        <translation>型態 %1 的列不能設定。</translation>
    </message>
    <message id="60427">
        <source>%1 rows cannot be added at once: the count must be 0 to %2.</source>
        <translation>無法一次新增 %1 列: 數量必須是 0 至 %2。</translation>
    </message>
    <message id="60430">
        <source>Words %1 to %2 are beyond the %3 words of area %4 of the drive.</source>
        <translation>字組 %1 至 %2 超出驅動器第 %4 區的 %3 個字組。</translation>
    </message>
    <message id="60440">
        <source>The servo of axis %1 could not be switched off (%2)!</source>
        <translation>無法關閉軸 %1 的伺服 (%2)!</translation>
    </message>
    <message id="60441">
        <source>Keep the panel open and try again?</source>
        <translation>保持面板開啟並重試?</translation>
    </message>
    <message id="60460">
        <source>The drive stopped answering (%1). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>驅動器停止回應 (%1)。Movik 已離線; 顯示的數值是最後讀到的, 不是目前的值。</translation>
    </message>
    <message id="60461">
        <source>the port failed</source>
        <translation>通訊埠失敗</translation>
    </message>
    <message id="60462">
        <source>The drive stopped answering during the download (%1). Movik is offline.</source>
        <translation>下載時驅動器停止回應 (%1)。Movik 已離線。</translation>
    </message>
    <message id="60463">
        <source>Offline</source>
        <translation>離線</translation>
    </message>
    <message id="60464">
        <source>Not current: the drive is offline.</source>
        <translation>不是目前的值: 驅動器已離線。</translation>
    </message>
    <message id="60470">
        <source>No drive answers as station %1 on %2. The drive found there answers as station %3.
Use station %3?</source>
        <translation>%2 上沒有站號 %1 的驅動器回應。找到的驅動器站號是 %3。
要使用站號 %3 嗎?</translation>
    </message>
    <message id="60471">
        <source>(%1 does not exist)</source>
        <translation>(%1 不存在)</translation>
    </message>
    <message id="60472">
        <source>The path %1 of COM%2 does not exist. Keep it anyway?</source>
        <translation>COM%2 的路徑 %1 不存在。仍要保留嗎?</translation>
    </message>
    <message id="60480">
        <source>Offline: the drive stopped answering</source>
        <translation>離線: 驅動器停止回應</translation>
    </message>
    <message id="60481">
        <source>The drive refused a request (%1). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>驅動器拒絕了請求 (%1)。Movik 已離線; 顯示的數值是最後讀到的, 不是目前的值。</translation>
    </message>
    <message id="60482">
        <source>Offline: the drive refused a request</source>
        <translation>離線: 驅動器拒絕了請求</translation>
    </message>
    <message id="60483">
        <source>The port failed (%1). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>通訊埠失效 (%1)。Movik 已離線; 顯示的數值是最後讀到的, 不是目前的值。</translation>
    </message>
    <message id="60484">
        <source>Offline: the port failed</source>
        <translation>離線: 通訊埠失效</translation>
    </message>
    <message id="60485">
        <source>Going online: %1, station %2...</source>
        <translation>正在連線: %1, 站號 %2...</translation>
    </message>
    <message id="62500">
        <source>No drive answers as station %1 on %2. A drive was found on %3 as station %4.
Use it?</source>
        <translation>%2 上沒有站號 %1 的驅動器回應。在 %3 上找到站號 %4 的驅動器。
要使用它嗎?</translation>
    </message>
    <message id="62501">
        <source>The drive stopped answering during the download: %1</source>
        <translation>下載途中驅動器停止回應:%1</translation>
    </message>
    <message id="62502">
        <source>The PC %1 of task %2 is on no line of the program in the project (%3). The drive may hold another program: build and download it again.</source>
        <translation>任務 %2 的 PC %1 不在專案程式的任何一行上(%3)。驅動器中可能是另一個程式:請重新編譯並下載。</translation>
    </message>
    <message id="60580">
        <source>%1 is no BOOL value: type TRUE or FALSE (ON or OFF, 1 or 0).</source>
        <translation>%1 不是 BOOL 值: 請輸入 TRUE 或 FALSE (ON 或 OFF, 1 或 0)。</translation>
    </message>
    <message id="60581">
        <source>%1 is the contact of a timer or counter, which the drive sets itself.</source>
        <translation>%1 是計時器或計數器的接點, 由驅動器自行設定。</translation>
    </message>
    <message id="60582">
        <source>%1 was written into %2, but could not be read back (%3).</source>
        <translation>%1 已寫入 %2, 但無法讀回 (%3)。</translation>
    </message>
    <message id="60583">
        <source>%1 was not taken by %2: the drive holds %3.</source>
        <translation>%2 未接受 %1: 驅動器中的值是 %3。</translation>
    </message>
    <message id="60584">
        <source>%1 is no value of %2 words: type a whole number from %3 to %4, or 0x and up to %5 hexadecimal digits.</source>
        <translation>%1 不是 %2 個字組的值: 請輸入 %3 至 %4 的整數, 或 0x 加上最多 %5 位十六進位數字。</translation>
    </message>
    <message id="60585">
        <source>The servo of axis %1 could not be switched on (%2)!</source>
        <translation>軸 %1 的伺服無法開啟 (%2)!</translation>
    </message>
    <message id="60586">
        <source>Axis %1: %2</source>
        <translation>軸 %1: %2</translation>
    </message>
    <message id="60587">
        <source>Teaching point %1 of axis %2 failed (%3)!</source>
        <translation>軸 %2 的教導點 %1 失敗 (%3)!</translation>
    </message>
    <message id="60588">
        <source>The teach command %1 is still on in the drive.</source>
        <translation>驅動器中的教導命令 %1 仍為 ON。</translation>
    </message>
    <message id="60589">
        <source>The drive's state could not be read back (%1).</source>
        <translation>無法讀回驅動器的狀態 (%1)。</translation>
    </message>
    <message id="60590">
        <source>Starting the positioning test of axis %1 failed (%2)!</source>
        <translation>軸 %1 的定位測試啟動失敗 (%2)!</translation>
    </message>
    <message id="60591">
        <source>Stopping the positioning test of axis %1 failed (%2)!</source>
        <translation>軸 %1 的定位測試停止失敗 (%2)!</translation>
    </message>
    <message id="60592">
        <source>The jog of axis %1 could not be started (%2)!</source>
        <translation>軸 %1 的寸動無法啟動 (%2)!</translation>
    </message>
    <message id="60593">
        <source>The direction of axis %1 could not be set (%2)!</source>
        <translation>軸 %1 的方向無法設定 (%2)!</translation>
    </message>
    <message id="60600">
        <source>The memory partition cannot change while the drive runs the program: stop it first.</source>
        <translation>程式執行中無法變更記憶體分區,請先停止程式。</translation>
    </message>
    <message id="60601">
        <source>Message</source>
        <translation>訊息</translation>
    </message>
    <message id="60602">
        <source>Companion programs</source>
        <translation>輔助程式</translation>
    </message>
    <message id="60603">
        <source>Drive configuration tool:</source>
        <translation>調機軟體:</translation>
    </message>
    <message id="60604">
        <source>Operator-panel editor:</source>
        <translation>人機介面編輯器:</translation>
    </message>
    <message id="60605">
        <source>Browse...</source>
        <translation>瀏覽...</translation>
    </message>
    <message id="136">
        <source>Class</source>
        <translation>類別</translation>
    </message>
    <message id="138">
        <source>Data type</source>
        <translation>資料型態</translation>
    </message>
    <message id="139">
        <source>Address</source>
        <translation>位址</translation>
    </message>
    <message id="140">
        <source>Retentive</source>
        <translation>斷電保持</translation>
    </message>
    <message id="141">
        <source>Initial value</source>
        <translation>初始值</translation>
    </message>
    <message id="142">
        <source>Comment</source>
        <translation>註解</translation>
    </message>
    <message id="174">
        <source>System</source>
        <translation>系統</translation>
    </message>
    <message id="442">
        <source>References</source>
        <translation>引用次數</translation>
    </message>
    <message id="32864">
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message id="32865">
        <source>LDI</source>
        <translation>LDI</translation>
    </message>
    <message id="32866">
        <source>LDP</source>
        <translation>LDP</translation>
    </message>
    <message id="32867">
        <source>LDF</source>
        <translation>LDF</translation>
    </message>
    <message id="32868">
        <source>OUT</source>
        <translation>OUT</translation>
    </message>
    <message id="33024">
        <source>OUTI</source>
        <translation>OUTI</translation>
    </message>
    <message id="32975">
        <source>Horizontal line</source>
        <translation>水平線</translation>
    </message>
    <message id="32976">
        <source>Vertical line</source>
        <translation>垂直線</translation>
    </message>
    <message id="32977">
        <source>Vertical line, cursor down</source>
        <translation>畫垂直線且游標下移</translation>
    </message>
    <message id="32902">
        <source>Delete vertical line</source>
        <translation>刪除垂直線</translation>
    </message>
    <message id="32873">
        <source>Delete vertical line, cursor down</source>
        <translation>刪除垂直線且游標下移</translation>
    </message>
    <message id="33006">
        <source>INV</source>
        <translation>INV</translation>
    </message>
    <message id="33012">
        <source>NP</source>
        <translation>NP</translation>
    </message>
    <message id="33014">
        <source>PN</source>
        <translation>PN</translation>
    </message>
    <message id="33020">
        <source>&amp;App(Ctrl+1)</source>
        <translation>應用指令(&amp;A)(Ctrl+1)</translation>
    </message>
    <message id="33397">
        <source>&amp;Jump(Ctrl+2)</source>
        <translation>跳躍(&amp;J)(Ctrl+2)</translation>
    </message>
    <message id="33399">
        <source>&amp;Macro(Ctrl+3)</source>
        <translation>巨集(&amp;M)(Ctrl+3)</translation>
    </message>
    <message id="33400">
        <source>&amp;Trigger(Ctrl+4)</source>
        <translation>觸發(&amp;T)(Ctrl+4)</translation>
    </message>
    <message id="33443">
        <source>LD</source>
        <translation>LD</translation>
    </message>
    <message id="33444">
        <source>LDI</source>
        <translation>LDI</translation>
    </message>
    <message id="33445">
        <source>LDP</source>
        <translation>LDP</translation>
    </message>
    <message id="33446">
        <source>LDF</source>
        <translation>LDF</translation>
    </message>
    <message id="57643">
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message id="57644">
        <source>Redo</source>
        <translation>取消復原</translation>
    </message>
    <message id="57635">
        <source>Cut</source>
        <translation>剪下</translation>
    </message>
    <message id="57634">
        <source>Copy</source>
        <translation>拷貝</translation>
    </message>
    <message id="57637">
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message id="32925">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="32898">
        <source>Insert row</source>
        <translation>插入一列</translation>
    </message>
    <message id="32900">
        <source>Delete row</source>
        <translation>刪除一列</translation>
    </message>
    <message id="32929">
        <source>Select all</source>
        <translation>全選</translation>
    </message>
    <message id="33414">
        <source>Edit device comment</source>
        <translation>編輯裝置註解</translation>
    </message>
    <message id="32907">
        <source>Edit network comment</source>
        <translation>編輯網路註解</translation>
    </message>
    <message id="32906">
        <source>Edit row comment</source>
        <translation>編輯列註解</translation>
    </message>
    <message id="33702">
        <source>Select</source>
        <translation>選擇</translation>
    </message>
    <message id="33682">
        <source>Replace library name</source>
        <translation>函式庫名稱置換</translation>
    </message>
    <message id="32986">
        <source>Compile ladder</source>
        <translation>編譯階梯圖</translation>
    </message>
    <message id="32989">
        <source>P_MACRO</source>
        <translation>P_MACRO</translation>
    </message>
    <message id="32917">
        <source>Show comments</source>
        <translation>顯示註解</translation>
    </message>
    <message id="33418">
        <source>Show symbols</source>
        <translation>顯示符號</translation>
    </message>
    <message id="33419">
        <source>Show symbols and addresses</source>
        <translation>顯示符號和位址</translation>
    </message>
    <message id="336">
        <source>None</source>
        <translation>無</translation>
    </message>
    <message id="32919">
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message id="32920">
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message id="33767">
        <source>Show more detail of macros and API references</source>
        <translation>放大顯示詳細巨集和API引用</translation>
    </message>
    <message id="33768">
        <source>Show less detail of macros and API references</source>
        <translation>縮小顯示詳細巨集和API引用</translation>
    </message>
    <message id="33568">
        <source>Set ON</source>
        <translation>設定 ON</translation>
    </message>
    <message id="33569">
        <source>Set OFF</source>
        <translation>設定 OFF</translation>
    </message>
    <message id="33650">
        <source>Rising edge</source>
        <translation>正緣觸發</translation>
    </message>
    <message id="33652">
        <source>Falling edge</source>
        <translation>負緣觸發</translation>
    </message>
    <message id="33705">
        <source>Add to watch</source>
        <translation>加入監控</translation>
    </message>
    <message id="33655">
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message id="33657">
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message id="33660">
        <source>Release</source>
        <translation>解除</translation>
    </message>
    <message id="33661">
        <source>Release all (X0.0~X0.5),(X1.0~X1.5),(X2.0~X2.5)</source>
        <translation>全部解除 (X0.0~X0.5),(X1.0~X1.5),(X2.0~X2.5)</translation>
    </message>
    <message id="33519">
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message id="32798">
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message id="32807">
        <source>New device...</source>
        <translation>新增裝置...</translation>
    </message>
    <message id="32810">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="33047">
        <source>Set cycle time</source>
        <translation>設定週期時間</translation>
    </message>
    <message id="33088">
        <source>&amp;Ladder</source>
        <translation>階梯圖(&amp;L)</translation>
    </message>
    <message id="33089">
        <source>MSM</source>
        <translation>MSM</translation>
    </message>
    <message id="33143">
        <source>&amp;Compile</source>
        <translation>編譯(&amp;C)</translation>
    </message>
    <message id="33251">
        <source>Change to cyclic task</source>
        <translation>變更為週期任務</translation>
    </message>
    <message id="33255">
        <source>Time-out handling</source>
        <translation>逾時處理</translation>
    </message>
    <message id="33259">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="33261">
        <source>Import MSM</source>
        <translation>匯入MSM</translation>
    </message>
    <message id="33262">
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message id="33324">
        <source>I/O refresh</source>
        <translation>I/O 更新</translation>
    </message>
    <message id="33334">
        <source>Program configuration</source>
        <translation>程式組態</translation>
    </message>
    <message id="33362">
        <source>Export POUs</source>
        <translation>匯出POU</translation>
    </message>
    <message id="33365">
        <source>Import POUs</source>
        <translation>匯入POU</translation>
    </message>
    <message id="33423">
        <source>Path</source>
        <translation>路徑</translation>
    </message>
    <message id="33424">
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message id="33427">
        <source>Show path</source>
        <translation>顯示路徑</translation>
    </message>
    <message id="33429">
        <source>MSM</source>
        <translation>MSM</translation>
    </message>
    <message id="33433">
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message id="33604">
        <source>Reset maximum scan time</source>
        <translation>重置最大掃描週期紀錄</translation>
    </message>
    <message id="33605">
        <source>Reset maximum scan time</source>
        <translation>重置最大掃描週期紀錄</translation>
    </message>
    <message id="33606">
        <source>Reset maximum scan time</source>
        <translation>重置最大掃描週期紀錄</translation>
    </message>
    <message id="33607">
        <source>Reset maximum scan time</source>
        <translation>重置最大掃描週期紀錄</translation>
    </message>
    <message id="33608">
        <source>Reset maximum scan time</source>
        <translation>重置最大掃描週期紀錄</translation>
    </message>
    <message id="33633">
        <source>Rescan TWXNET</source>
        <translation>重新掃描 TWXNET</translation>
    </message>
    <message id="33634">
        <source>Start TWXNET</source>
        <translation>啟動 TWXNET</translation>
    </message>
    <message id="33639">
        <source>Save TWXNET environment again</source>
        <translation>重新儲存 TWXNET 環境</translation>
    </message>
    <message id="33760">
        <source>Mount/unmount</source>
        <translation>掛載/卸載</translation>
    </message>
    <message id="33839">
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message id="33851">
        <source>New function table</source>
        <translation>新增功能表</translation>
    </message>
    <message id="33853">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="33857">
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message id="33860">
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message id="33861">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="33863">
        <source>New action table</source>
        <translation>新增動作表</translation>
    </message>
    <message id="33865">
        <source>Sort</source>
        <translation>排序</translation>
    </message>
    <message id="33870">
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message id="33917">
        <source>New PR table</source>
        <translation>新增PR表</translation>
    </message>
    <message id="33928">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="33931">
        <source>Watch</source>
        <translation>監控</translation>
    </message>
    <message id="33945">
        <source>Open folder in file manager</source>
        <translation>在檔案管理員中開啟資料夾</translation>
    </message>
    <message id="33962">
        <source>Parameter names</source>
        <translation>參數名稱</translation>
    </message>
    <message id="33490">
        <source>New folder</source>
        <translation>新增資料夾</translation>
    </message>
    <message id="33491">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="33495">
        <source>MSM</source>
        <translation>MSM</translation>
    </message>
    <message id="33497">
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message id="33498">
        <source>New library</source>
        <translation>新增函式庫</translation>
    </message>
    <message id="33500">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="33503">
        <source>Refresh</source>
        <translation>重新整理</translation>
    </message>
    <message id="33506">
        <source>Import library</source>
        <translation>匯入函式庫</translation>
    </message>
    <message id="33514">
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message id="33515">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="33524">
        <source>Save all libraries</source>
        <translation>儲存全部函式庫</translation>
    </message>
    <message id="33526">
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message id="33528">
        <source>Import into system</source>
        <translation>匯入系統</translation>
    </message>
    <message id="33530">
        <source>Import into system</source>
        <translation>匯入系統</translation>
    </message>
    <message id="33533">
        <source>System libraries</source>
        <translation>系統函式庫</translation>
    </message>
    <message id="33537">
        <source>Import into system</source>
        <translation>匯入系統</translation>
    </message>
    <message id="33571">
        <source>Open the folder of the API help pages (put API.htm there)</source>
        <translation>開啟API說明頁資料夾 (將 API.htm 放在此處)</translation>
    </message>
    <message id="33573">
        <source>Open library folder</source>
        <translation>開啟函式庫資料夾</translation>
    </message>
    <message id="33585">
        <source>Import into project</source>
        <translation>匯入專案</translation>
    </message>
    <message id="33612">
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message id="33614">
        <source>Help document</source>
        <translation>說明文件</translation>
    </message>
    <message id="33623">
        <source>Macro mode</source>
        <translation>巨集模式</translation>
    </message>
    <message id="33680">
        <source>Set library path</source>
        <translation>設定函式庫路徑</translation>
    </message>
    <message id="33717">
        <source>Remove every * in the project (the build then uses the system's library version)</source>
        <translation>移除專案中所有 * (編譯改用系統函式庫版本)</translation>
    </message>
    <message id="33756">
        <source>Launch mode</source>
        <translation>啟動模式</translation>
    </message>
    <message id="33770">
        <source>Readable in user mode</source>
        <translation>使用模式下可讀</translation>
    </message>
    <message id="33868">
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message id="33942">
        <source>ST</source>
        <translation>ST</translation>
    </message>
    <message id="33980">
        <source>Show modification dates</source>
        <translation>顯示修改日期</translation>
    </message>
    <message id="33982">
        <source>Help</source>
        <translation>說明</translation>
    </message>
    <message id="32834">
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message id="32836">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="32838">
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message id="33041">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="33216">
        <source>Watch</source>
        <translation>監控</translation>
    </message>
    <message id="33272">
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message id="33273">
        <source>Import</source>
        <translation>匯入</translation>
    </message>
    <message id="33439">
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message id="33440">
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message id="33591">
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message id="33599">
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message id="33626">
        <source>Auto variables to fixed addresses</source>
        <translation>Auto變數轉成固定位址</translation>
    </message>
    <message id="33628">
        <source>Fixed addresses to Auto variables</source>
        <translation>固定位址轉成Auto變數</translation>
    </message>
    <message id="33712">
        <source>Copy text</source>
        <translation>複製文字</translation>
    </message>
    <message id="33951">
        <source>Move up</source>
        <translation>項目上移</translation>
    </message>
    <message id="33953">
        <source>Move down</source>
        <translation>項目下移</translation>
    </message>
    <message id="33641">
        <source>Open configuration file</source>
        <translation>開啟組態檔</translation>
    </message>
    <message id="33643">
        <source>Read configuration</source>
        <translation>讀取組態</translation>
    </message>
    <message id="33644">
        <source>Write configuration</source>
        <translation>寫入組態</translation>
    </message>
    <message id="33642">
        <source>Save configuration file</source>
        <translation>儲存組態檔</translation>
    </message>
    <message id="61000">
        <source>New POU</source>
        <translation>新增POU</translation>
    </message>
    <message id="61001">
        <source>Replace library name in project</source>
        <translation>置換專案中的函式庫名稱</translation>
    </message>
    <message id="61002">
        <source>Force</source>
        <translation>強制鎖定</translation>
    </message>
    <message id="33509">
        <source>Switch to edit mode</source>
        <translation>切換成編輯模式</translation>
    </message>
    <message id="61003">
        <source>Ladder Macro(Ctrl+3)</source>
        <translation>階梯圖巨集(Ctrl+3)</translation>
    </message>
    <message id="61004">
        <source>Ladder Trigger(Ctrl+4)</source>
        <translation>階梯圖觸發(Ctrl+4)</translation>
    </message>
    <message id="61005">
        <source>Delete the selected items?</source>
        <translation>刪除所選項目?</translation>
    </message>
    <message id="61006">
        <source>Export Symbol</source>
        <translation>匯出符號</translation>
    </message>
    <message id="61007">
        <source>Export Symbol File</source>
        <translation>匯出符號檔</translation>
    </message>
    <message id="61008">
        <source>Import Symbol</source>
        <translation>匯入符號</translation>
    </message>
    <message id="61009">
        <source>Import Symbol File</source>
        <translation>匯入符號檔</translation>
    </message>
    <message id="61010">
        <source>Symbol table</source>
        <translation>符號表</translation>
    </message>
    <message id="61011">
        <source>Variable definition table</source>
        <translation>變數定義表</translation>
    </message>
    <message id="61012">
        <source>Close the dialog automatically</source>
        <translation>自動關閉對話盒</translation>
    </message>
    <message id="61013">
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message id="61014">
        <source>Pointer type:</source>
        <translation>指標型態:</translation>
    </message>
    <message id="61015">
        <source>Address:</source>
        <translation>位址:</translation>
    </message>
    <message id="61016">
        <source>Initial value:</source>
        <translation>初始值:</translation>
    </message>
    <message id="61017">
        <source>Name:</source>
        <translation>名稱:</translation>
    </message>
    <message id="61018">
        <source>Type:</source>
        <translation>型態:</translation>
    </message>
    <message id="61019">
        <source>Declaration:</source>
        <translation>宣告類型:</translation>
    </message>
    <message id="61020">
        <source>Comment:</source>
        <translation>註解:</translation>
    </message>
    <message id="61021">
        <source>Symbol address</source>
        <translation>符號位址</translation>
    </message>
    <message id="61022">
        <source>Device:</source>
        <translation>裝置:</translation>
    </message>
    <message id="61023">
        <source>Word:</source>
        <translation>字:</translation>
    </message>
    <message id="61024">
        <source>Bit:</source>
        <translation>位元:</translation>
    </message>
    <message id="61025">
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message id="61026">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="61027">
        <source>Property</source>
        <translation>屬性</translation>
    </message>
    <message id="61028">
        <source>Array initial values</source>
        <translation>陣列初始值設定</translation>
    </message>
    <message id="61029">
        <source>Array data type</source>
        <translation>陣列資料型態</translation>
    </message>
    <message id="61030">
        <source>Class Attribute</source>
        <translation>類別屬性</translation>
    </message>
    <message id="61031">
        <source>Object initial values</source>
        <translation>物件初始值設定</translation>
    </message>
    <message id="61032">
        <source>Data type</source>
        <translation>資料型態</translation>
    </message>
    <message id="61033">
        <source>Object</source>
        <translation>物件</translation>
    </message>
    <message id="61034">
        <source>Array size:</source>
        <translation>陣列大小:</translation>
    </message>
    <message id="61035">
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message id="61036">
        <source>&amp;OK</source>
        <translation>確定(&amp;O)</translation>
    </message>
    <message id="61037">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="61038">
        <source>Name:</source>
        <translation>名稱:</translation>
    </message>
    <message id="61039">
        <source>Address:</source>
        <translation>位址:</translation>
    </message>
    <message id="61040">
        <source>Comment:</source>
        <translation>註解:</translation>
    </message>
    <message id="61041">
        <source>Global</source>
        <translation>全域</translation>
    </message>
    <message id="61042">
        <source>Local</source>
        <translation>區域</translation>
    </message>
    <message id="61043">
        <source>C0~C127: up counters,
C128~C255: down counters</source>
        <translation>C0~C127:上數計數器,
C128~C255:下數計數器</translation>
    </message>
    <message id="61044">
        <source>Device comment</source>
        <translation>裝置註解</translation>
    </message>
    <message id="61045">
        <source>Device name:</source>
        <translation>裝置名稱:</translation>
    </message>
    <message id="61046">
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message id="61047">
        <source>Label name:</source>
        <translation>標籤名稱:</translation>
    </message>
    <message id="61048">
        <source>Condition:</source>
        <translation>條件:</translation>
    </message>
    <message id="61049">
        <source>MSMs - create a new MSM or select an existing one</source>
        <translation>MSMs-建立新的MSM 或選擇既有的MSM</translation>
    </message>
    <message id="61050">
        <source>Create a new MSM</source>
        <translation>建立新的MSM</translation>
    </message>
    <message id="61051">
        <source>Name:(&amp;Q)</source>
        <translation>名稱:(&amp;Q)</translation>
    </message>
    <message id="61052">
        <source>Comment:(&amp;A)</source>
        <translation>註解:(&amp;A)</translation>
    </message>
    <message id="61053">
        <source>Create and select</source>
        <translation>建立並選擇</translation>
    </message>
    <message id="61054">
        <source>Select condition(&amp;S)</source>
        <translation>選擇條件(&amp;S)</translation>
    </message>
    <message id="61055">
        <source>Select an existing MSM(&amp;Z)</source>
        <translation>選擇既有的MSM(&amp;Z)</translation>
    </message>
    <message id="61056">
        <source>This command cannot be used here!!</source>
        <translation>此處不能使用這個命令!!</translation>
    </message>
    <message id="61057">
        <source>Input error!!</source>
        <translation>輸入錯誤!!</translation>
    </message>
    <message id="61058">
        <source>Wrong input position!</source>
        <translation>輸入位置錯誤!</translation>
    </message>
    <message id="61059">
        <source>P input error

P used too often or twice</source>
        <translation>P 輸入錯誤

P 使用超過或重複</translation>
    </message>
    <message id="61060">
        <source>I input error

I used too often or twice</source>
        <translation>I 輸入錯誤

I 使用超過或重複</translation>
    </message>
    <message id="61061">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>列 %1 ~ %2 為錯誤的圖形</translation>
    </message>
    <message id="61062">
        <source>Inserting a device command is not allowed!!</source>
        <translation>禁止插入裝置命令!!</translation>
    </message>
    <message id="61063">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>列 %1 ~ %2為錯誤的圖形</translation>
    </message>
    <message id="61064">
        <source>Setting error!!</source>
        <translation>設定錯誤!!</translation>
    </message>
    <message id="61065">
        <source>Deleting is not allowed</source>
        <translation>禁止刪除</translation>
    </message>
    <message id="61066">
        <source>Enter command:</source>
        <translation>輸入命令:</translation>
    </message>
    <message id="61067">
        <source>Enter comment:</source>
        <translation>輸入註解:</translation>
    </message>
    <message id="61068">
        <source>This model does not support this command, or the command is wrong!!</source>
        <translation>此命令本機種不支援或命令輸入錯誤!!</translation>
    </message>
    <message id="61069">
        <source>Edit comment</source>
        <translation>編輯註解</translation>
    </message>
    <message id="61070">
        <source>Operand 1:</source>
        <translation>參數1:</translation>
    </message>
    <message id="61071">
        <source>Operand 2:</source>
        <translation>參數2:</translation>
    </message>
    <message id="61072">
        <source>Insert command</source>
        <translation>插入命令</translation>
    </message>
    <message id="33616">
        <source>Greater than</source>
        <translation>大於</translation>
    </message>
    <message id="33617">
        <source>Less than</source>
        <translation>小於</translation>
    </message>
    <message id="33618">
        <source>Equal to</source>
        <translation>等於</translation>
    </message>
    <message id="33619">
        <source>Not equal to</source>
        <translation>不等於</translation>
    </message>
    <message id="33620">
        <source>Greater than or equal to</source>
        <translation>大於等於</translation>
    </message>
    <message id="33621">
        <source>Less than or equal to</source>
        <translation>小於等於</translation>
    </message>
    <message id="32826">
        <source>Format by instruction position</source>
        <translation>依指令位置排版</translation>
    </message>
    <message id="32827">
        <source>Format by operand position</source>
        <translation>依參數位置排版</translation>
    </message>
    <message id="32828">
        <source>Format with least space</source>
        <translation>最小空間自動排版</translation>
    </message>
    <message id="33873">
        <source>Go to definition</source>
        <translation>移至定義</translation>
    </message>
    <message id="33946">
        <source>Find/Replace</source>
        <translation>搜尋/取代</translation>
    </message>
    <message id="33956">
        <source>Stop at breakpoint</source>
        <translation>停止斷點</translation>
    </message>
    <message id="61073">
        <source>Find what:</source>
        <translation>搜尋名稱:</translation>
    </message>
    <message id="61074">
        <source>Replace with:</source>
        <translation>取代的名稱:</translation>
    </message>
    <message id="61075">
        <source>Replace</source>
        <translation>取代</translation>
    </message>
    <message id="61076">
        <source>Replace all</source>
        <translation>全部取代</translation>
    </message>
    <message id="61077">
        <source>Find next</source>
        <translation>搜尋下一筆</translation>
    </message>
    <message id="61078">
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message id="61079">
        <source>Match case</source>
        <translation>區分大小寫</translation>
    </message>
    <message id="61080">
        <source>Words</source>
        <translation>字</translation>
    </message>
    <message id="61081">
        <source>Length:</source>
        <translation>長度:</translation>
    </message>
    <message id="61082">
        <source>Count:</source>
        <translation>數量:</translation>
    </message>
    <message id="61083">
        <source>Address is error!</source>
        <translation>位址錯誤!</translation>
    </message>
    <message id="61084">
        <source>Address is overflow!</source>
        <translation>位址溢位!</translation>
    </message>
    <message id="61085">
        <source>Location</source>
        <translation>位置</translation>
    </message>
    <message id="61086">
        <source>Copy location</source>
        <translation>拷貝位置</translation>
    </message>
    <message id="61087">
        <source>Copy selection</source>
        <translation>拷貝選取區</translation>
    </message>
    <message id="61088">
        <source>Property</source>
        <translation>屬性</translation>
    </message>
    <message id="61089">
        <source>Read Regs Err: </source>
        <translation>讀取暫存器錯誤: </translation>
    </message>
    <message id="61090">
        <source>New Value Error: </source>
        <translation>新數值錯誤: </translation>
    </message>
    <message id="61091">
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message id="61092">
        <source>Run condition(&amp;E)</source>
        <translation>執行條件(&amp;E)</translation>
    </message>
    <message id="61093">
        <source>Select task(&amp;W)</source>
        <translation>選擇工作(&amp;W)</translation>
    </message>
    <message id="61094">
        <source>Object:</source>
        <translation>物件:</translation>
    </message>
    <message id="61095">
        <source>Select or create the POU to trigger</source>
        <translation>選擇或建立待觸發程式單元</translation>
    </message>
    <message id="61096">
        <source>Create a new POU to trigger</source>
        <translation>建立新的待觸發程式單元</translation>
    </message>
    <message id="61097">
        <source>Ladder</source>
        <translation>階梯圖</translation>
    </message>
    <message id="61098">
        <source>Create and select</source>
        <translation>建立並選擇</translation>
    </message>
    <message id="61099">
        <source>Name(&amp;Q)</source>
        <translation>名稱(&amp;Q)</translation>
    </message>
    <message id="61100">
        <source>Comment(&amp;A)</source>
        <translation>註解(&amp;A)</translation>
    </message>
    <message id="61101">
        <source>POU type:</source>
        <translation>程式單元類型:</translation>
    </message>
    <message id="61102">
        <source>Select an existing POU to trigger(&amp;Z)</source>
        <translation>選擇既有待觸發程式單元(&amp;Z)</translation>
    </message>
    <message id="61103">
        <source>Select condition(&amp;E)</source>
        <translation>選擇條件(&amp;E)</translation>
    </message>
    <message id="61104">
        <source>Change library name</source>
        <translation>修改函式庫名稱</translation>
    </message>
    <message id="61105">
        <source>Entering a device comment is not allowed!</source>
        <translation>禁止輸入裝置註解!</translation>
    </message>
    <message id="61106">
        <source>Enter library name</source>
        <translation>輸入函式庫名稱</translation>
    </message>
    <message id="61107">
        <source>Library name:</source>
        <translation>函式庫名稱:</translation>
    </message>
    <message id="61108">
        <source>Comment:</source>
        <translation>註解:</translation>
    </message>
    <message id="61109">
        <source>Enter folder name</source>
        <translation>輸入資料匣名稱</translation>
    </message>
    <message id="61110">
        <source>Folder name:</source>
        <translation>資料匣名稱:</translation>
    </message>
    <message id="61111">
        <source>Enter instruction name</source>
        <translation>輸入應用指令名稱</translation>
    </message>
    <message id="61112">
        <source>Instruction name:</source>
        <translation>應用指令名稱:</translation>
    </message>
    <message id="61113">
        <source>Description:</source>
        <translation>描述:</translation>
    </message>
    <message id="61114">
        <source>Save library</source>
        <translation>儲存函式庫</translation>
    </message>
    <message id="61115">
        <source>Set password:</source>
        <translation>設定密碼:</translation>
    </message>
    <message id="61116">
        <source>Confirm password:</source>
        <translation>密碼確認:</translation>
    </message>
    <message id="61117">
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message id="61118">
        <source>Name:</source>
        <translation>名稱:</translation>
    </message>
    <message id="61119">
        <source>Unlock</source>
        <translation>密碼解除</translation>
    </message>
    <message id="61120">
        <source>Password:</source>
        <translation>密碼:</translation>
    </message>
    <message id="61121">
        <source>File to unlock:</source>
        <translation>解除檔案:</translation>
    </message>
    <message id="61122">
        <source>(4~8 characters)</source>
        <translation>(4~8 個字元)</translation>
    </message>
    <message id="61123">
        <source>Save</source>
        <translation>存檔</translation>
    </message>
    <message id="61124">
        <source>Select library path</source>
        <translation>選擇函式庫路徑</translation>
    </message>
    <message id="61125">
        <source>Open File</source>
        <translation>開啟檔案</translation>
    </message>
    <message id="61126">
        <source>Please choose a folder.</source>
        <translation>請選擇資料夾。</translation>
    </message>
    <message id="61127">
        <source>File name:</source>
        <translation>檔案名稱:</translation>
    </message>
    <message id="61128">
        <source>Drive/path</source>
        <translation>磁碟代號/路徑</translation>
    </message>
    <message id="61129">
        <source>Password:</source>
        <translation>密碼:</translation>
    </message>
    <message id="61130">
        <source>Confirm:</source>
        <translation>確認:</translation>
    </message>
    <message id="61131">
        <source>Comment:</source>
        <translation>註解:</translation>
    </message>
    <message id="61132">
        <source>POU comment</source>
        <translation>程式單元註解</translation>
    </message>
    <message id="61133">
        <source>POU name:</source>
        <translation>程式單元名稱:</translation>
    </message>
    <message id="61134">
        <source>Description:</source>
        <translation>描述:</translation>
    </message>
    <message id="61135">
        <source>Enter function table name</source>
        <translation>輸入函式表名稱</translation>
    </message>
    <message id="61136">
        <source>Size:</source>
        <translation>大小:</translation>
    </message>
    <message id="61137">
        <source>Allocate</source>
        <translation>配置</translation>
    </message>
    <message id="61138">
        <source>Table size:</source>
        <translation>表格大小:</translation>
    </message>
    <message id="61139">
        <source>PR program settings</source>
        <translation>PR程序設定</translation>
    </message>
    <message id="61140">
        <source>PR table variable name:</source>
        <translation>PR表變數名稱:</translation>
    </message>
    <message id="61141">
        <source>PR object name:</source>
        <translation>PR物件名稱:</translation>
    </message>
    <message id="61142">
        <source>Function table:</source>
        <translation>函式表:</translation>
    </message>
    <message id="61143">
        <source>Number of PR programs:</source>
        <translation>PR程序總數:</translation>
    </message>
    <message id="61144">
        <source>Number of PR parameters:</source>
        <translation>PR參數個數:</translation>
    </message>
    <message id="61145">
        <source>PR POU to trigger:</source>
        <translation>PR待觸發程式單元:</translation>
    </message>
    <message id="61146">
        <source>PR index variable:</source>
        <translation>PR索引值變數:</translation>
    </message>
    <message id="61147">
        <source>Parameter row</source>
        <translation>參數列</translation>
    </message>
    <message id="61148">
        <source>Format: Para1,Para2,Para3</source>
        <translation>格式: Para1,Para2,Para3</translation>
    </message>
    <message id="61149">
        <source>System POU</source>
        <translation>系統POU</translation>
    </message>
    <message id="61150">
        <source>User POU</source>
        <translation>使用者POU</translation>
    </message>
    <message id="61151">
        <source>Lib-</source>
        <translation>函式庫-</translation>
    </message>
    <message id="61152">
        <source>Enter the new name:</source>
        <translation>輸入新名稱:</translation>
    </message>
    <message id="61153">
        <source>Enter name and description</source>
        <translation>輸入名稱和描述</translation>
    </message>
    <message id="61154">
        <source>Select device</source>
        <translation>選擇裝置</translation>
    </message>
    <message id="61155">
        <source>Device type</source>
        <translation>裝置類型</translation>
    </message>
    <message id="61156">
        <source>Device name</source>
        <translation>裝置名稱</translation>
    </message>
    <message id="61157">
        <source>Programs of the tasks</source>
        <translation>任務的程式</translation>
    </message>
    <message id="61158">
        <source>Task</source>
        <translation>任務</translation>
    </message>
    <message id="61159">
        <source>Program list</source>
        <translation>程式清單</translation>
    </message>
    <message id="61160">
        <source>Instructions</source>
        <translation>應用指令</translation>
    </message>
    <message id="61161">
        <source>Ok to delete the item?</source>
        <translation>確定刪除此項目?</translation>
    </message>
    <message id="33357">
        <source>Import into project</source>
        <translation>匯入專案</translation>
    </message>
    <message id="33360">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="61162">
        <source>Data exchange</source>
        <translation>資料交換</translation>
    </message>
    <message id="61163">
        <source>Open Data exchange file</source>
        <translation>開啟資料交換檔</translation>
    </message>
    <message id="61164">
        <source>DataExchange (*.zq2)</source>
        <translation>資料交換檔 (*.zq2)</translation>
    </message>
    <message id="61165">
        <source>Exchange file</source>
        <translation>資料交換檔</translation>
    </message>
    <message id="61166">
        <source>Compile...</source>
        <translation>編譯...</translation>
    </message>
    <message id="61167">
        <source>Compile...FAIL!</source>
        <translation>編譯...失敗!</translation>
    </message>
    <message id="61168">
        <source>Error! Project is not match! </source>
        <translation>錯誤! 專案不符! </translation>
    </message>
    <message id="61169">
        <source>Read data from DUT...</source>
        <translation>從機器讀取資料...</translation>
    </message>
    <message id="61170">
        <source>This stops the PLC program. Continue?</source>
        <translation>此動作即將停止PLC程式,確定嗎?</translation>
    </message>
    <message id="61171">
        <source>Write data to DUT...</source>
        <translation>寫入資料到機器...</translation>
    </message>
    <message id="61172">
        <source>Read data from "%1"...</source>
        <translation>從 "%1" 讀取資料...</translation>
    </message>
    <message id="61173">
        <source>Saving data to "%1"...</source>
        <translation>儲存資料到 "%1"...</translation>
    </message>
    <message id="61174">
        <source>Items from the project----------------------------------------</source>
        <translation>由專案提供之項目----------------------------------------</translation>
    </message>
    <message id="61175">
        <source>Items uploaded from the drive---------------------------------------</source>
        <translation>由機器上載之項目---------------------------------------</translation>
    </message>
    <message id="61176">
        <source>Program/DV area</source>
        <translation>程式區/DV區</translation>
    </message>
    <message id="61177">
        <source>Program and DV areas (the partition is downloaded with them)</source>
        <translation>程式區和DV區(分區組態將同步下載)</translation>
    </message>
    <message id="61178">
        <source>DH area</source>
        <translation>DH區</translation>
    </message>
    <message id="61179">
        <source>MH area</source>
        <translation>MH區</translation>
    </message>
    <message id="61180">
        <source>Parameters</source>
        <translation>參數</translation>
    </message>
    <message id="61181">
        <source>Enter the current machine key:</source>
        <translation>請輸入原機碼:</translation>
    </message>
    <message id="61182">
        <source>Show password</source>
        <translation>密碼顯示</translation>
    </message>
    <message id="61183">
        <source>Download machine key</source>
        <translation>機碼下載</translation>
    </message>
    <message id="61184">
        <source>Save in project</source>
        <translation>儲存在專案</translation>
    </message>
    <message id="61185">
        <source>Machine key settings</source>
        <translation>機碼設定</translation>
    </message>
    <message id="61186">
        <source>Part number:</source>
        <translation>料號:</translation>
    </message>
    <message id="61187">
        <source>New machine key:</source>
        <translation>新機碼:</translation>
    </message>
    <message id="61188">
        <source>Confirm new machine key:</source>
        <translation>新機碼確認:</translation>
    </message>
    <message id="61189">
        <source>Machine key edit lock</source>
        <translation>機碼編輯鎖定</translation>
    </message>
    <message id="61190">
        <source>Set password:</source>
        <translation>密碼設定:</translation>
    </message>
    <message id="61191">
        <source>Confirm password:</source>
        <translation>密碼設定確認:</translation>
    </message>
    <message id="61192">
        <source>Error!</source>
        <translation>錯誤!</translation>
    </message>
    <message id="61193">
        <source>Saved!</source>
        <translation>已儲存!</translation>
    </message>
    <message id="61194">
        <source>Memory partition sizes</source>
        <translation>記憶體分區大小配置</translation>
    </message>
    <message id="61195">
        <source>Restore defaults</source>
        <translation>還原成預設值</translation>
    </message>
    <message id="61196">
        <source>Save the project before compiling</source>
        <translation>編譯前自動儲存專案</translation>
    </message>
    <message id="61197">
        <source>Save the libraries before compiling</source>
        <translation>編譯前自動儲存函式庫</translation>
    </message>
    <message id="61198">
        <source>Preview MSM in ladder</source>
        <translation>Ladder中預覽MSM</translation>
    </message>
    <message id="61199">
        <source>ST optimisation</source>
        <translation>ST 最佳化</translation>
    </message>
    <message id="61200">
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message id="61201">
        <source>Back up the project automatically</source>
        <translation>專案自動備份儲存</translation>
    </message>
    <message id="61202">
        <source>Enter the project password</source>
        <translation>請輸入專案密碼</translation>
    </message>
    <message id="61203">
        <source>Password:</source>
        <translation>密碼:</translation>
    </message>
    <message id="61204">
        <source>Retry:%1/%2</source>
        <translation>重試:%1/%2</translation>
    </message>
    <message id="61205">
        <source>Retry:%1</source>
        <translation>重試:%1</translation>
    </message>
    <message id="61206">
        <source>Enter the current password</source>
        <translation>請輸入原密碼</translation>
    </message>
    <message id="61207">
        <source>Current password:</source>
        <translation>原密碼:</translation>
    </message>
    <message id="61208">
        <source>Project password</source>
        <translation>專案密碼設定</translation>
    </message>
    <message id="61209">
        <source>Limit the attempts</source>
        <translation>啟動限制次數</translation>
    </message>
    <message id="61210">
        <source>Password (4-16 characters)</source>
        <translation>密碼(4-16字元)</translation>
    </message>
    <message id="61211">
        <source>Confirm password</source>
        <translation>密碼確認</translation>
    </message>
    <message id="61212">
        <source>Machine key</source>
        <translation>機碼</translation>
    </message>
    <message id="61213">
        <source>Reverse:</source>
        <translation>反轉:</translation>
    </message>
    <message id="61214">
        <source>Speed:</source>
        <translation>速度:</translation>
    </message>
    <message id="61215">
        <source>Bandwidth:</source>
        <translation>頻寬:</translation>
    </message>
    <message id="61216">
        <source>Low-frequency stiffness:</source>
        <translation>低頻剛性:</translation>
    </message>
    <message id="61217">
        <source>Inertia ratio:</source>
        <translation>慣量比:</translation>
    </message>
    <message id="61218">
        <source>P1-37 Load/motor inertia ratio :</source>
        <translation>P1-37 負載/馬達慣量比 :</translation>
    </message>
    <message id="61219">
        <source>P2-00 Position loop proportional gain :</source>
        <translation>P2-00 位置迴路比例增益 :</translation>
    </message>
    <message id="61220">
        <source>P2-02 Position loop feed-forward gain :</source>
        <translation>P2-02 位置迴路前饋增益 :</translation>
    </message>
    <message id="61221">
        <source>P2-04 Speed loop proportional gain :</source>
        <translation>P2-04 速度迴路比例增益 :</translation>
    </message>
    <message id="61222">
        <source>P2-06 Speed loop integral gain :</source>
        <translation>P2-06 速度迴路積分增益 :</translation>
    </message>
    <message id="61223">
        <source>P2-25 Resonance low-pass filter :   0.1times</source>
        <translation>P2-25 共振抑制低通濾波 :   0.1times</translation>
    </message>
    <message id="61224">
        <source>P2-26 Disturbance rejection gain :</source>
        <translation>P2-26 外部干擾抵抗增益 :</translation>
    </message>
    <message id="61225">
        <source>P2-49 Speed detection filter and jitter suppression :</source>
        <translation>P2-49 速度檢測濾波及微振抑制 :</translation>
    </message>
    <message id="61226">
        <source>P2-23 Notch filter frequency(1) :Hz(50~1000)</source>
        <translation>P2-23 共振抑制濾波頻率(1) :Hz(50~1000)</translation>
    </message>
    <message id="61227">
        <source>P2-24 Notch filter attenuation(1) :dB(0~32)</source>
        <translation>P2-24 共振抑制Notch filter衰減率(1) :dB(0~32)</translation>
    </message>
    <message id="61228">
        <source>P2-43 Notch filter frequency(2) :Hz(50~2000)</source>
        <translation>P2-43 共振抑制濾波頻率(2) :Hz(50~2000)</translation>
    </message>
    <message id="61229">
        <source>P2-44 Notch filter attenuation(2) :dB(0~32)</source>
        <translation>P2-44 共振抑制Notch filter衰減率(2) :dB(0~32)</translation>
    </message>
    <message id="61230">
        <source>P2-45 Notch filter frequency(3) :Hz(50~2000)</source>
        <translation>P2-45 共振抑制濾波頻率(3) :Hz(50~2000)</translation>
    </message>
    <message id="61231">
        <source>P2-46 Notch filter attenuation(3) :dB(0~32)</source>
        <translation>P2-46 共振抑制Notch filter衰減率(3) :dB(0~32)</translation>
    </message>
    <message id="61232">
        <source>Acceleration to 3000 rpm (ms) :</source>
        <translation>加速到3000rpm時間(ms) :</translation>
    </message>
    <message id="61233">
        <source>Deceleration from 3000 rpm (ms) :</source>
        <translation>3000 rpm減速到0時間(ms) :</translation>
    </message>
    <message id="61234">
        <source>S-curve smoothing constant (ms) :</source>
        <translation>S形加減速平滑常數(ms) :</translation>
    </message>
    <message id="61235">
        <source>Jog speed (rpm)(6~3000) :</source>
        <translation>吋動速度(rpm)(6~3000) :</translation>
    </message>
    <message id="61236">
        <source>Actual acceleration time (ms) :</source>
        <translation>實際加速時間(ms) :</translation>
    </message>
    <message id="61237">
        <source>Actual deceleration time (ms) :</source>
        <translation>實際減速時間(ms) :</translation>
    </message>
    <message id="61238">
        <source>Current position:</source>
        <translation>目前位置:</translation>
    </message>
    <message id="61239">
        <source>Motor feedback position [user unit]</source>
        <translation>馬達迴授位置[user unit]</translation>
    </message>
    <message id="61240">
        <source>Interval:</source>
        <translation>時間間隔:</translation>
    </message>
    <message id="61241">
        <source>Load inertia ratio :</source>
        <translation>負載慣量比 :</translation>
    </message>
    <message id="61242">
        <source>Commissioning</source>
        <translation>調試</translation>
    </message>
    <message id="61243">
        <source>DO control by communication</source>
        <translation>啟動DO通訊控制</translation>
    </message>
    <message id="61244">
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message id="61245">
        <source>Gain calculation</source>
        <translation>增益計算</translation>
    </message>
    <message id="61246">
        <source>Calculate gains</source>
        <translation>計算增益</translation>
    </message>
    <message id="61247">
        <source>Read parameters</source>
        <translation>讀取參數</translation>
    </message>
    <message id="61248">
        <source>Check the input range</source>
        <translation>輸入範圍檢查</translation>
    </message>
    <message id="61249">
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message id="61250">
        <source>Position 1</source>
        <translation>定位1</translation>
    </message>
    <message id="61251">
        <source>Position 2</source>
        <translation>定位2</translation>
    </message>
    <message id="61252">
        <source>Write</source>
        <translation>寫入</translation>
    </message>
    <message id="61253">
        <source>Jog</source>
        <translation>吋動</translation>
    </message>
    <message id="61254">
        <source>Alarm</source>
        <translation>警報</translation>
    </message>
    <message id="61255">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>列%1 ~ %2 為錯誤的圖形</translation>
    </message>
    <message id="61256">
        <source>Editing is not allowed !!</source>
        <translation>禁止編輯 !!</translation>
    </message>
    <message id="61257">
        <source>Cannot insert here (1)! %1,%2,%3</source>
        <translation>此位置無法插入1!%1,%2,%3</translation>
    </message>
    <message id="61258">
        <source>Cannot insert here (2)! %1,%2,%3</source>
        <translation>此位置無法插入2!%1,%2,%3</translation>
    </message>
    <message id="61259">
        <source>Not enough room to edit; insert an empty row first!!</source>
        <translation>編輯空間不足，請先插入一空白列!!</translation>
    </message>
    <message id="61260">
        <source>Not enough room for the compare command!!</source>
        <translation>編輯空間不足，無法插入比較命令!!</translation>
    </message>
    <message id="61261">
        <source>A compare command cannot continue on the next row; insert an empty row first!!</source>
        <translation>比較命令無法接到下一列，請先插入一空白列!!</translation>
    </message>
    <message id="61262">
        <source>Copying is not allowed</source>
        <translation>禁止複製</translation>
    </message>
    <message id="61263">
        <source>Cutting is not allowed</source>
        <translation>禁止剪下</translation>
    </message>
    <message id="61264">
        <source>Pasting is not allowed</source>
        <translation>禁止貼上</translation>
    </message>
    <message id="61265">
        <source>Not enough room</source>
        <translation>空間不足</translation>
    </message>
    <message id="61266">
        <source>Move the cursor to column %1 before pasting</source>
        <translation>請將游標移至 (行%1)的位置再做貼上的功能</translation>
    </message>
    <message id="61267">
        <source>The ladder on the clipboard lacks data it refers to and cannot be pasted!!</source>
        <translation>剪貼簿的階梯圖缺少它所引用的資料，無法貼上!!</translation>
    </message>
    <message id="61268">
        <source>The API call settings are full; cannot paste!!</source>
        <translation>API 呼叫的設定已滿，無法貼上!!</translation>
    </message>
    <message id="61269">
        <source>Rows %1 ~ %2 form a wrong diagram</source>
        <translation>列%1 ~ %2 為錯誤的圖形</translation>
    </message>
    <message id="61270">
        <source>Customize</source>
        <translation>自訂</translation>
    </message>
    <message id="61271">
        <source>Toolbar name:</source>
        <translation>工具列名稱:</translation>
    </message>
    <message id="61272">
        <source>Categories:</source>
        <translation>類別:</translation>
    </message>
    <message id="61273">
        <source>Commands:</source>
        <translation>命令:</translation>
    </message>
    <message id="61274">
        <source>Toolbar:</source>
        <translation>工具列:</translation>
    </message>
    <message id="61275">
        <source>Delete the toolbar "%1"?</source>
        <translation>刪除工具列 "%1"?</translation>
    </message>
    <message id="61276">
        <source>The toolbar already has this command.</source>
        <translation>工具列已有此命令。</translation>
    </message>
    <message id="61277">
        <source>Windows</source>
        <translation>視窗</translation>
    </message>
    <message id="61278">
        <source>Activate</source>
        <translation>啟用</translation>
    </message>
    <message id="61279">
        <source>Close window(s)</source>
        <translation>關閉視窗</translation>
    </message>
    <message id="61280">
        <source>ASCII(Size:4~10)</source>
        <translation>ASCII(長度:4~10)</translation>
    </message>
    <message id="61281">
        <source>msec</source>
        <translation>毫秒</translation>
    </message>
    <message id="61282">
        <source>PR Function Parameter Defination</source>
        <translation>PR函式參數定義</translation>
    </message>
    <message id="61283">
        <source>The name is defined but type is wrong!</source>
        <translation>名稱已定義但型態錯誤!</translation>
    </message>
    <message id="61284">
        <source>The name is defined but the PLC not support this Area!</source>
        <translation>名稱已定義但PLC不支援此區域!</translation>
    </message>
    <message id="61285">
        <source>The address type is wrong!</source>
        <translation>位址型態錯誤!</translation>
    </message>
    <message id="61286">
        <source>The variable name is not allowed!</source>
        <translation>不允許此變數名稱!</translation>
    </message>
    <message id="61287">
        <source>API is not existed</source>
        <translation>API不存在</translation>
    </message>
    <message id="61288">
        <source>Password length must between 4~8!</source>
        <translation>密碼長度必須在4~8之間!</translation>
    </message>
    <message id="61289">
        <source>Password is not match!</source>
        <translation>密碼不符!</translation>
    </message>
    <message id="61290">
        <source>Table Name is empty!</source>
        <translation>表格名稱空白!</translation>
    </message>
    <message id="61291">
        <source>Init Task just only supports MSM type!</source>
        <translation>初始化任務只支援MSM類型!</translation>
    </message>
    <message id="61292">
        <source>File is exist.Overwrite?</source>
        <translation>檔案已存在。是否覆蓋?</translation>
    </message>
    <message id="61293">
        <source>Export Fail!</source>
        <translation>匯出失敗!</translation>
    </message>
    <message id="61294">
        <source>File name is empty!</source>
        <translation>檔案名稱空白!</translation>
    </message>
    <message id="61295">
        <source>Path is empty!</source>
        <translation>路徑空白!</translation>
    </message>
    <message id="61296">
        <source>Password not match!</source>
        <translation>密碼不符!</translation>
    </message>
    <message id="61297">
        <source>No Pou is selected!</source>
        <translation>未選擇POU!</translation>
    </message>
    <message id="61298">
        <source>Ok to delete the item and all its content?</source>
        <translation>確定刪除此項目及其所有內容?</translation>
    </message>
    <message id="61299">
        <source>Save failed!</source>
        <translation>儲存失敗!</translation>
    </message>
    <message id="61300">
        <source>Save API Library?</source>
        <translation>儲存API函式庫?</translation>
    </message>
    <message id="61301">
        <source>Library Name is empty</source>
        <translation>函式庫名稱空白</translation>
    </message>
    <message id="61302">
        <source>Memory allocate faile</source>
        <translation>記憶體配置失敗</translation>
    </message>
    <message id="61303">
        <source>Folder Name is empty</source>
        <translation>資料夾名稱空白</translation>
    </message>
    <message id="61304">
        <source>Rename failed!</source>
        <translation>重新命名失敗!</translation>
    </message>
    <message id="61305">
        <source>Macro can't support Local Variable</source>
        <translation>巨集不支援區域變數</translation>
    </message>
    <message id="61306">
        <source>Overwrite existed file?</source>
        <translation>覆蓋已存在的檔案?</translation>
    </message>
    <message id="61307">
        <source>Finished!</source>
        <translation>完成!</translation>
    </message>
    <message id="62700">
        <source>P5-01!=1)</source>
        <translation>P5-01 不等於 1!</translation>
    </message>
    <message id="62701">
        <source>Fail!</source>
        <translation>失敗!</translation>
    </message>
    <message id="62702">
        <source>Speed:6~3000</source>
        <translation>速度:6~3000</translation>
    </message>
    <message id="62703">
        <source>Download Fail!</source>
        <translation>下載失敗!</translation>
    </message>
    <message id="62704">
        <source>In Drive area is empty!</source>
        <translation>驅動器欄位是空的!</translation>
    </message>
    <message id="62705">
        <source>The jog release (%1) could not be written (%2)!
The drive was told to stop and has left commissioning mode; close the panel and open it again to go on.</source>
        <translation>無法寫入吋動放開 (%1) (%2)!
已命令驅動器停止, 驅動器已離開調試模式; 請關閉面板後再開啟以繼續。</translation>
    </message>
    <message id="62706">
        <source>The jog release (%1) could not be written (%2), and the drive did not take the stop command (%3)!
Stop the axis at the machine.</source>
        <translation>無法寫入吋動放開 (%1) (%2), 驅動器也未接受停止命令 (%3)!
請在機台上停止此軸。</translation>
    </message>
    <message id="62707">
        <source>P1-36 of axis %1 could not be restored (%2)!</source>
        <translation>無法還原 %1 軸的 P1-36 (%2)!</translation>
    </message>
    <message id="62708">
        <source>Could not leave commissioning mode (%1)!
The axes may still follow the panel's commands.</source>
        <translation>無法離開調試模式 (%1)!
各軸可能仍會依面板的命令動作。</translation>
    </message>
    <message id="62709">
        <source>the drive is offline</source>
        <translation>驅動器已離線</translation>
    </message>
    <message id="62710">
        <source>Data Can't be less than %1</source>
        <translation>數值不可小於 %1</translation>
    </message>
    <message id="62711">
        <source>Data Can't be Greater than %1</source>
        <translation>數值不可大於 %1</translation>
    </message>
    <message id="62712">
        <source>%1 range error!</source>
        <translation>%1 範圍錯誤!</translation>
    </message>
    <message id="62713">
        <source>Download to Drive?</source>
        <translation>下載到驅動器?</translation>
    </message>
    <message id="62714">
        <source>Download to Drive</source>
        <translation>下載到驅動器</translation>
    </message>
    <message id="62715">
        <source>Turn Servo OFF before change Mode!
Ready to Change to Manual Tuning Mode?</source>
        <translation>變更模式前請先關閉伺服!
確定要切換到手動調機模式嗎?</translation>
    </message>
    <message id="62716">
        <source>%1 Data Verify Error!</source>
        <translation>%1 資料驗證錯誤!</translation>
    </message>
    <message id="62717">
        <source>No Alarm</source>
        <translation>無警報</translation>
    </message>
    <message id="62718">
        <source>Servo On</source>
        <translation>伺服啟動</translation>
    </message>
    <message id="62719">
        <source>Servo Off</source>
        <translation>伺服關閉</translation>
    </message>
    <message id="62720">
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message id="62721">
        <source>Online</source>
        <translation>連線</translation>
    </message>
    <message id="62722">
        <source>%1 Axis</source>
        <translation>%1 軸</translation>
    </message>
    <message id="62723">
        <source>Static</source>
        <translation>靜止</translation>
    </message>
    <message id="62724">
        <source>max=%1)</source>
        <translation>最大值=%1)</translation>
    </message>
    <message id="62725">
        <source>JOG:</source>
        <translation>吋動:</translation>
    </message>
    <message id="62726">
        <source>Can't find the variable!</source>
        <translation>找不到此變數!</translation>
    </message>
    <message id="62727">
        <source>value range:0~32767</source>
        <translation>數值範圍:0~32767</translation>
    </message>
    <message id="62728">
        <source>Cant find the words!</source>
        <translation>找不到這些字!</translation>
    </message>
    <message id="62729">
        <source>%1Word is replaced</source>
        <translation>已取代 %1 個字</translation>
    </message>
    <message id="62730">
        <source>Not support Object Array!</source>
        <translation>不支援物件陣列!</translation>
    </message>
    <message id="62731">
        <source>Not support BOOL Array!</source>
        <translation>不支援 BOOL 陣列!</translation>
    </message>
    <message id="62732">
        <source>Invalid size</source>
        <translation>大小無效</translation>
    </message>
    <message id="62733">
        <source>Input Error!</source>
        <translation>輸入錯誤!</translation>
    </message>
    <message id="62734">
        <source>The input exceeded the range!</source>
        <translation>輸入超出範圍!</translation>
    </message>
    <message id="62735">
        <source>"%1" is launched for the task</source>
        <translation>"%1" 在此任務中被觸發啟動</translation>
    </message>
    <message id="62736">
        <source>Memory Overlay!!</source>
        <translation>記憶體重疊!!</translation>
    </message>
    <message id="62737">
        <source>The ladder has no room for the rows this edit needs (more than %1 rows).</source>
        <translation>階梯圖沒有足夠的列容納此編輯 (超過 %1 列)。</translation>
    </message>
    <message id="62738">
        <source>The API call cannot be placed here; nothing was inserted.</source>
        <translation>API 呼叫無法放在此處; 沒有插入任何東西。</translation>
    </message>
    <message id="62739">
        <source>Function:%1.%2(...)</source>
        <translation>函式:%1.%2(...)</translation>
    </message>
    <message id="62740">
        <source>There is no object of the class %1: declare one first!</source>
        <translation>沒有類別 %1 的物件: 請先宣告一個!</translation>
    </message>
    <message id="62741">
        <source>Parameter is empty!</source>
        <translation>參數是空的!</translation>
    </message>
    <message id="62742">
        <source>The TRIGGER box cannot be placed here; nothing was inserted.</source>
        <translation>TRIGGER 方塊無法放在此處; 沒有插入任何東西。</translation>
    </message>
    <message id="62743">
        <source>Symbol Setting(%1)</source>
        <translation>符號設定(%1)</translation>
    </message>
    <message id="62744">
        <source>PLC not support this Area!</source>
        <translation>PLC不支援此區域!</translation>
    </message>
    <message id="62745">
        <source>The relay type is error!</source>
        <translation>繼電器類型錯誤!</translation>
    </message>
    <message id="62746">
        <source>The element cannot be placed at the cursor; nothing was added!</source>
        <translation>此元件無法放在游標處; 沒有加入任何東西!</translation>
    </message>
    <message id="62747">
        <source>Line %1: %2</source>
        <translation>第 %1 行: %2</translation>
    </message>
    <message id="62748">
        <source>The file holds a NUL character: it is not a variable file.</source>
        <translation>檔案含有 NUL 字元: 這不是變數檔案。</translation>
    </message>
    <message id="62749">
        <source>The file is not UTF-8 text.</source>
        <translation>檔案不是 UTF-8 文字。</translation>
    </message>
    <message id="62750">
        <source>a field is longer than %1 characters</source>
        <translation>有欄位長度超過 %1 個字元</translation>
    </message>
    <message id="62751">
        <source>a column is missing</source>
        <translation>缺少一個欄位</translation>
    </message>
    <message id="62752">
        <source>the initial value has no closing quote</source>
        <translation>初始值缺少結尾的引號</translation>
    </message>
    <message id="62753">
        <source>Cannot read the file: %1</source>
        <translation>無法讀取檔案: %1</translation>
    </message>
    <message id="62754">
        <source>Cannot open %1: %2</source>
        <translation>無法開啟 %1: %2</translation>
    </message>
    <message id="62755">
        <source>%1 is larger than %2 MB: it is not a variable file.</source>
        <translation>%1 大於 %2 MB: 這不是變數檔案。</translation>
    </message>
    <message id="62756">
        <source>Cannot read %1: %2</source>
        <translation>無法讀取 %1: %2</translation>
    </message>
    <message id="62757">
        <source>not a variable line</source>
        <translation>不是變數行</translation>
    </message>
    <message id="62758">
        <source>%1 not found</source>
        <translation>找不到 %1</translation>
    </message>
    <message id="62759">
        <source>Wrong operation</source>
        <translation>錯誤的操作</translation>
    </message>
    <message id="62760">
        <source>%1 is a link: it is not copied</source>
        <translation>%1 是連結: 不會複製</translation>
    </message>
    <message id="62761">
        <source>%1: the folder could not be made</source>
        <translation>%1: 無法建立資料夾</translation>
    </message>
    <message id="62762">
        <source>Cannot create the folder %1</source>
        <translation>無法建立資料夾 %1</translation>
    </message>
    <message id="62763">
        <source>Cannot remove the folder %1</source>
        <translation>無法移除資料夾 %1</translation>
    </message>
    <message id="62764">
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message id="62765">
        <source>%1 is read olny. Do you want delete it?</source>
        <translation>%1 是唯讀檔案。要刪除嗎?</translation>
    </message>
    <message id="62766">
        <source>The images folder %1 could not be renamed to %2.</source>
        <translation>無法將圖片資料夾 %1 重新命名為 %2。</translation>
    </message>
    <message id="62767">
        <source>The library file %1 could not be deleted.</source>
        <translation>無法刪除函式庫檔案 %1。</translation>
    </message>
    <message id="62768">
        <source>The folder %1 could not be made.</source>
        <translation>無法建立資料夾 %1。</translation>
    </message>
    <message id="62769">
        <source>Set Cyclic Time(1~1600)msec</source>
        <translation>設定週期時間(1~1600)毫秒</translation>
    </message>
    <message id="62770">
        <source>Please enter the Device Name</source>
        <translation>請輸入裝置名稱</translation>
    </message>
    <message id="62771">
        <source>Please select one item only!</source>
        <translation>請只選擇一個項目!</translation>
    </message>
    <message id="62772">
        <source>Export Pou</source>
        <translation>匯出 POU</translation>
    </message>
    <message id="62773">
        <source>Import Pou</source>
        <translation>匯入 POU</translation>
    </message>
    <message id="62774">
        <source>POU List (*.mlb)</source>
        <translation>POU 清單 (*.mlb)</translation>
    </message>
    <message id="62776">
        <source>No link!</source>
        <translation>沒有連線!</translation>
    </message>
    <message id="62777">
        <source>PC Reg error!</source>
        <translation>PC 暫存器錯誤!</translation>
    </message>
    <message id="62778">
        <source>Communication:0x300 error!</source>
        <translation>通訊:0x300 錯誤!</translation>
    </message>
    <message id="62779">
        <source>Read Para configurate:</source>
        <translation>讀取參數配置:</translation>
    </message>
    <message id="62780">
        <source>Save Image</source>
        <translation>儲存映像檔</translation>
    </message>
    <message id="62781">
        <source>COM%1,Station:%2</source>
        <translation>COM%1,站號:%2</translation>
    </message>
    <message id="62782">
        <source>MH:128(Words)</source>
        <translation>MH:128(字組)</translation>
    </message>
    <message id="62783">
        <source>DV Auto Address start at:</source>
        <translation>DV 自動位址起始於:</translation>
    </message>
    <message id="62784">
        <source>DH Auto Address start at:</source>
        <translation>DH 自動位址起始於:</translation>
    </message>
    <message id="62785">
        <source>KEEP</source>
        <translation>保留</translation>
    </message>
    <message id="62786">
        <source>no drive answered on COM%1 (%2) as station %3</source>
        <translation>COM%1 (%2) 上沒有站號 %3 的驅動器回應</translation>
    </message>
    <message id="62787">
        <source>the link settings were cancelled</source>
        <translation>已取消通訊設定</translation>
    </message>
    <message id="62788">
        <source> Reading Error!</source>
        <translation> 讀取錯誤!</translation>
    </message>
    <message id="62789">
        <source>Monitor &gt;50 words!</source>
        <translation>監控超過 50 字組!</translation>
    </message>
    <message id="62790">
        <source>Monitor 0 words!</source>
        <translation>監控 0 字組!</translation>
    </message>
    <message id="62791">
        <source>%1(Program Size:[%2 / %3]Words)</source>
        <translation>%1(程式大小:[%2 / %3]字組)</translation>
    </message>
    <message id="62792">
        <source>CPU Register</source>
        <translation>CPU 暫存器</translation>
    </message>
    <message id="62793">
        <source>ACC New Value Error : </source>
        <translation>ACC 新數值錯誤 : </translation>
    </message>
    <message id="62794">
        <source>API Name is empty</source>
        <translation>API 名稱是空的</translation>
    </message>
    <message id="62795">
        <source>%1 is too large to copy</source>
        <translation>%1 太大, 無法複製</translation>
    </message>
    <message id="62796">
        <source>COM%1 (%2) could not be opened</source>
        <translation>無法開啟 COM%1 (%2)</translation>
    </message>
    <message id="62797">
        <source>The file does not exist.</source>
        <translation>檔案不存在。</translation>
    </message>
    <message id="62798">
        <source>API is not support object!</source>
        <translation>API 不支援物件!</translation>
    </message>
    <message id="61308">
        <source>Unsupported file!</source>
        <translation>不支援的檔案!</translation>
    </message>
    <message id="61309">
        <source>The library is already in the library folder.</source>
        <translation>函式庫已在函式庫資料夾中。</translation>
    </message>
    <message id="61310">
        <source>The library is existed,overwrite?</source>
        <translation>函式庫已存在，是否覆蓋?</translation>
    </message>
    <message id="61311">
        <source>Import failed!</source>
        <translation>匯入失敗!</translation>
    </message>
    <message id="61312">
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message id="61313">
        <source>Open Library A:</source>
        <translation>開啟函式庫A:</translation>
    </message>
    <message id="61314">
        <source>Open Library B:</source>
        <translation>開啟函式庫B:</translation>
    </message>
    <message id="61315">
        <source>Save All API Library?</source>
        <translation>儲存全部API函式庫?</translation>
    </message>
    <message id="33825">
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message id="33926">
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message id="61316">
        <source>The DH area is larger than the drive's setting and would overwrite other areas. Continue?</source>
        <translation>DH區的大小比機器上所設定的大小還大,這樣會蓋掉其他的分區,確定要繼續嗎?</translation>
    </message>
    <message id="61317">
        <source>Macro</source>
        <translation>巨集</translation>
    </message>
    <message id="62000">
        <source>&amp;New</source>
        <translation>新增(&amp;N)</translation>
    </message>
    <message id="62001">
        <source>&amp;Rename</source>
        <translation>重新命名(&amp;R)</translation>
    </message>
    <message id="62002">
        <source>&amp;Delete</source>
        <translation>刪除(&amp;D)</translation>
    </message>
    <message id="62003">
        <source>Toolbars</source>
        <translation>工具列</translation>
    </message>
    <message id="62004">
        <source>&amp;Add &gt;&gt;</source>
        <translation>加入(&amp;A) &gt;&gt;</translation>
    </message>
    <message id="62005">
        <source>Re&amp;move</source>
        <translation>移除(&amp;M)</translation>
    </message>
    <message id="62006">
        <source>Move &amp;Up</source>
        <translation>上移(&amp;U)</translation>
    </message>
    <message id="62007">
        <source>Move Do&amp;wn</source>
        <translation>下移(&amp;W)</translation>
    </message>
    <message id="62008">
        <source>Commands</source>
        <translation>命令</translation>
    </message>
    <message id="62009">
        <source>Enter a name for the toolbar.</source>
        <translation>請輸入工具列名稱。</translation>
    </message>
    <message id="62010">
        <source>A toolbar name has at most %1 characters.</source>
        <translation>工具列名稱最多 %1 個字元。</translation>
    </message>
    <message id="62011">
        <source>A toolbar named "%1" already exists.</source>
        <translation>名稱為「%1」的工具列已存在。</translation>
    </message>
    <message id="62012">
        <source>No more than %1 toolbars of your own can be made.</source>
        <translation>自訂工具列最多只能建立 %1 個。</translation>
    </message>
    <message id="62013">
        <source>Only a toolbar of your own can be renamed.</source>
        <translation>只有自訂的工具列可以重新命名。</translation>
    </message>
    <message id="62014">
        <source>A toolbar holds at most %1 commands.</source>
        <translation>一個工具列最多放 %1 個命令。</translation>
    </message>
    <message id="62015">
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message id="62016">
        <source>Overwrite</source>
        <translation>覆寫</translation>
    </message>
    <message id="62017">
        <source>(Pass)Port %1:'%2'</source>
        <translation>(成功)連接埠 %1:'%2'</translation>
    </message>
    <message id="62018">
        <source>(Fail)Port %1:'%2'</source>
        <translation>(失敗)連接埠 %1:'%2'</translation>
    </message>
    <message id="62019">
        <source>Slot:</source>
        <translation>槽位:</translation>
    </message>
    <message id="62020">
        <source>Task:</source>
        <translation>工作:</translation>
    </message>
    <message id="62021">
        <source>Axis:</source>
        <translation>軸:</translation>
    </message>
    <message id="62022">
        <source>Row:%1,Col:%2 [%3]</source>
        <translation>列:%1,欄:%2 [%3]</translation>
    </message>
    <message id="62023">
        <source>ON  </source>
        <translation>開  </translation>
    </message>
    <message id="62024">
        <source>off </source>
        <translation>關  </translation>
    </message>
    <message id="62050">
        <source>Not a Correct  Hex Value!</source>
        <translation>不是正確的十六進位數值!</translation>
    </message>
    <message id="62051">
        <source>Not a Correct Value !</source>
        <translation>不是正確的數值 !</translation>
    </message>
    <message id="62052">
        <source>Not a Correct Float Value !</source>
        <translation>不是正確的浮點數值 !</translation>
    </message>
    <message id="62053">
        <source>Not Defined or Not Allowed !</source>
        <translation>未定義或不允許 !</translation>
    </message>
    <message id="62054">
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message id="62055">
        <source>Stp</source>
        <translation>Stp</translation>
    </message>
    <message id="63950">
        <source>RUN</source>
        <translation>執行</translation>
    </message>
    <message id="63951">
        <source>STOP</source>
        <translation>停止</translation>
    </message>
    <message id="63952">
        <source>Match.</source>
        <translation>Match.</translation>
    </message>
    <message id="63953">
        <source>It is unmatched!</source>
        <translation>It is unmatched!</translation>
    </message>
    <message id="62056">
        <source>End</source>
        <translation>End</translation>
    </message>
    <message id="62057">
        <source>Hld</source>
        <translation>Hld</translation>
    </message>
    <message id="62058">
        <source>ServoOn</source>
        <translation>伺服啟動</translation>
    </message>
    <message id="62059">
        <source>ServoOff</source>
        <translation>伺服關閉</translation>
    </message>
    <message id="62060">
        <source>Task</source>
        <translation>工作</translation>
    </message>
    <message id="62061">
        <source>Task %1 Not Run!</source>
        <translation>工作 %1 未執行!</translation>
    </message>
    <message id="62062">
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message id="62063">
        <source>Hold the Task?</source>
        <translation>暫停此工作?</translation>
    </message>
    <message id="62064">
        <source>Please compile the project!</source>
        <translation>請先編譯專案!</translation>
    </message>
    <message id="62065">
        <source>Compiling...</source>
        <translation>編譯中...</translation>
    </message>
    <message id="62066">
        <source>Compile OK , No Errors Found !</source>
        <translation>編譯成功, 沒有發現錯誤 !</translation>
    </message>
    <message id="62067">
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message id="62068">
        <source>%1 Errors Found:%2</source>
        <translation>發現 %1 個錯誤:%2</translation>
    </message>
    <message id="62069">
        <source>Failed !</source>
        <translation>失敗 !</translation>
    </message>
    <message id="62070">
        <source>Fail</source>
        <translation>失敗</translation>
    </message>
    <message id="62071">
        <source>Program too long: %1 lines, at most %2 lines allowed !</source>
        <translation>程式太長: %1 行, 最多允許 %2 行 !</translation>
    </message>
    <message id="62072">
        <source>Convert [%1] to MSM...</source>
        <translation>轉換 [%1] 為 MSM...</translation>
    </message>
    <message id="62073">
        <source>Type error:</source>
        <translation>類型錯誤:</translation>
    </message>
    <message id="62074">
        <source>Macro Name is not existed:</source>
        <translation>巨集名稱不存在:</translation>
    </message>
    <message id="62075">
        <source>is not existed:</source>
        <translation>不存在:</translation>
    </message>
    <message id="62076">
        <source>[Row:%1,Col:%2]</source>
        <translation>[列:%1,行:%2]</translation>
    </message>
    <message id="62077">
        <source>Address error:[Row:%1, Col:%2]</source>
        <translation>錯誤位址:[列:%1, 行:%2]</translation>
    </message>
    <message id="62078">
        <source>A block branch holds only empty elements:[Row:%1, Col:%2]</source>
        <translation>區塊分支只含空元素:[列:%1, 行:%2]</translation>
    </message>
    <message id="62079">
        <source>Ladder calls API:%1:%2 with a wrong number of parameters!</source>
        <translation>Ladder呼叫API:%1:%2 參數個數不正確!</translation>
    </message>
    <message id="62080">
        <source>Address error: row %1</source>
        <translation>錯誤位址: 列 %1</translation>
    </message>
    <message id="62081">
        <source>Address error: rows %1 ~ %2</source>
        <translation>錯誤位址: 列 %1 ~ %2</translation>
    </message>
    <message id="62082">
        <source>Program compilation failed!</source>
        <translation>程式編譯失敗!</translation>
    </message>
    <message id="62083">
        <source>API:%1:%2 is not existed!</source>
        <translation>API:%1:%2 不存在!</translation>
    </message>
    <message id="62084">
        <source>Address range is error!</source>
        <translation>位址範圍錯誤!</translation>
    </message>
    <message id="62099">
        <source>[%1]%2 range is too small!</source>
        <translation>[%1]%2 範圍太小!</translation>
    </message>
    <message id="62093">
        <source>Download completely.</source>
        <translation>下載完成。</translation>
    </message>
    <message id="62094">
        <source>Download Fail(P5_02 check error)!</source>
        <translation>下載失敗(P5_02 檢查錯誤)!</translation>
    </message>
    <message id="62095">
        <source>Allocate Var Address init  fail!</source>
        <translation>變數位址配置初始化失敗!</translation>
    </message>
    <message id="62096">
        <source>Allocate Var Addr fail!</source>
        <translation>變數位址配置失敗!</translation>
    </message>
    <message id="62097">
        <source>Address error!</source>
        <translation>位址錯誤!</translation>
    </message>
    <message id="62600">
        <source>Address range[%1:%2] is error!</source>
        <translation>位址範圍[%1:%2]錯誤!</translation>
    </message>
    <message id="62086">
        <source>Size error!</source>
        <translation>大小錯誤!</translation>
    </message>
    <message id="62087">
        <source>Variable name:%1 is existed!</source>
        <translation>變數名稱:%1 已存在!</translation>
    </message>
    <message id="62088">
        <source>Directory is too large!</source>
        <translation>目錄路徑過長!</translation>
    </message>
    <message id="62098">
        <source>Failed to run %1</source>
        <translation>執行%1失敗</translation>
    </message>
    <message id="62090">
        <source>Set debug mode error!</source>
        <translation>設定除錯模式錯誤!</translation>
    </message>
    <message id="62091">
        <source>Read 0x406 Fail!</source>
        <translation>讀取 0x406 失敗!</translation>
    </message>
    <message id="62092">
        <source>Write 0x406 Fail!</source>
        <translation>寫入 0x406 失敗!</translation>
    </message>
    <message id="62601">
        <source>Write 0x208 %1 Fail!</source>
        <translation>寫入 0x208 %1 失敗!</translation>
    </message>
    <message id="62085">
        <source>Exceed the variable name size:4095!</source>
        <translation>超出變數名稱數量上限:4095!</translation>
    </message>
    <message id="62610">
        <source>Exceed the macro setting size:4095!</source>
        <translation>超出巨集設定數量上限:4095!</translation>
    </message>
    <message id="62611">
        <source>Exceed the API setting size:%1!</source>
        <translation>超出API設定數量上限:%1!</translation>
    </message>
    <message id="62602">
        <source>Address is empty</source>
        <translation>位址為空</translation>
    </message>
    <message id="62603">
        <source>The Address is overlap,confirm?</source>
        <translation>位址重疊,確定嗎?</translation>
    </message>
    <message id="62604">
        <source>Address  range is error!</source>
        <translation>位址範圍錯誤!</translation>
    </message>
    <message id="62605">
        <source>Variable Name can not be the same as instruction!</source>
        <translation>變數名稱不可與指令相同!</translation>
    </message>
    <message id="62606">
        <source>Variable Name is not allowed!</source>
        <translation>不允許的變數名稱!</translation>
    </message>
    <message id="62607">
        <source>Variable Name is duplicated!</source>
        <translation>變數名稱重複!</translation>
    </message>
    <message id="62608">
        <source>Initial value does not fit the type!</source>
        <translation>初始值不符合資料型態!</translation>
    </message>
    <message id="62609">
        <source>Data type is unknown!</source>
        <translation>未知的資料型態!</translation>
    </message>
    <message id="62089">
        <source>The %1 editor is not available in this version.</source>
        <translation>此版本不提供%1編輯器。</translation>
    </message>
    <message id="62612">
        <source>Comm port not opened !</source>
        <translation>通訊埠未開啟 !</translation>
    </message>
    <message id="62613">
        <source>Enable Hidden Paras fail!</source>
        <translation>開啟隱藏參數失敗!</translation>
    </message>
    <message id="62614">
        <source>%1 Compile Error</source>
        <translation>%1 編譯錯誤</translation>
    </message>
    <message id="62615">
        <source>Read P5_01 error</source>
        <translation>讀取 P5_01 錯誤</translation>
    </message>
    <message id="62616">
        <source>Enable P5-01 %1 error!</source>
        <translation>設定 P5-01 為 %1 錯誤!</translation>
    </message>
    <message id="62617">
        <source>BurnActionForQ7 Only!</source>
        <translation>此燒錄動作僅適用於 Q7!</translation>
    </message>
    <message id="62618">
        <source>P2-08 set %1 fail!</source>
        <translation>P2-08 設為 %1 失敗!</translation>
    </message>
    <message id="62619">
        <source>Enable EnterUserProgMode fail!</source>
        <translation>進入使用者程式模式失敗!</translation>
    </message>
    <message id="62620">
        <source>%1 Error!</source>
        <translation>%1 錯誤!</translation>
    </message>
    <message id="62621">
        <source>Write %1 size error!</source>
        <translation>寫入 %1 大小錯誤!</translation>
    </message>
    <message id="62622">
        <source>Write %1 error!</source>
        <translation>寫入 %1 錯誤!</translation>
    </message>
    <message id="62623">
        <source>%1 size error!</source>
        <translation>%1 大小錯誤!</translation>
    </message>
    <message id="62624">
        <source>%1 error!</source>
        <translation>%1 錯誤!</translation>
    </message>
    <message id="62625">
        <source>%1' version is not matched!</source>
        <translation>%1 版本不符!</translation>
    </message>
    <message id="62626">
        <source>%1=%2 download fail</source>
        <translation>%1=%2 下載失敗</translation>
    </message>
    <message id="62627">
        <source>Fail to download Programe content!</source>
        <translation>下載程式內容失敗!</translation>
    </message>
    <message id="62628">
        <source>Machine key must be at most 10 ASCII characters!</source>
        <translation>機碼最多 10 個 ASCII 字元!</translation>
    </message>
    <message id="62629">
        <source>Fail to download %1 content!</source>
        <translation>下載 %1 內容失敗!</translation>
    </message>
    <message id="62630">
        <source>Fail to Get Task Stack value!</source>
        <translation>讀取任務堆疊值失敗!</translation>
    </message>
    <message id="62631">
        <source>Object version checking error!</source>
        <translation>物件版本檢查錯誤!</translation>
    </message>
    <message id="62632">
        <source>Fail to get %1 Version!</source>
        <translation>讀取 %1 版本失敗!</translation>
    </message>
    <message id="62633">
        <source>Not support VRKA-K type !</source>
        <translation>不支援 VRKA-K 機型 !</translation>
    </message>
    <message id="62634">
        <source>Please update the firmware version to v3005_Sub1 or the later version!</source>
        <translation>請將韌體更新至 v3005_Sub1 或更新的版本!</translation>
    </message>
    <message id="62635">
        <source>%1 fail!</source>
        <translation>%1 失敗!</translation>
    </message>
    <message id="62636">
        <source>Station number out of range (0 to 15)!</source>
        <translation>站號超出範圍 (0 到 15)!</translation>
    </message>
    <message id="62637">
        <source>Get TWXNET status error!</source>
        <translation>讀取 TWXNET 狀態錯誤!</translation>
    </message>
    <message id="62638">
        <source>No built program to download: build the project first!</source>
        <translation>沒有已編譯的程式可下載: 請先編譯專案!</translation>
    </message>
    <message id="62639">
        <source>Enable Hidden Paras...</source>
        <translation>開啟隱藏參數...</translation>
    </message>
    <message id="62640">
        <source>Write Section size...</source>
        <translation>寫入分區大小...</translation>
    </message>
    <message id="62641">
        <source>Init burning ...</source>
        <translation>燒錄初始化 ...</translation>
    </message>
    <message id="62642">
        <source> Download Section_DV Vars.........</source>
        <translation> 下載 DV 分區變數.........</translation>
    </message>
    <message id="62643">
        <source> Download Section_P Vars...</source>
        <translation> 下載 P 分區程式...</translation>
    </message>
    <message id="62644">
        <source>Verifying...</source>
        <translation>驗證中...</translation>
    </message>
    <message id="62645">
        <source>Complete!</source>
        <translation>完成!</translation>
    </message>
    <message id="62646">
        <source>Read Section size...</source>
        <translation>讀取分區大小...</translation>
    </message>
    <message id="62647">
        <source>The drive reports a %1 size of %2 words (0 to %3 allowed)!</source>
        <translation>驅動器回報的 %1 大小為 %2 字組 (允許 0 到 %3)!</translation>
    </message>
    <message id="62648">
        <source>The drive's program of %1 words does not fit the code buffer of %2 words!</source>
        <translation>驅動器的程式有 %1 字組, 超出 %2 字組的程式碼緩衝區!</translation>
    </message>
    <message id="62649">
        <source>Read Object Code error!</source>
        <translation>讀取目的碼錯誤!</translation>
    </message>
    <message id="62650">
        <source>The drive reports automatic DV words %1 to %2 outside its DV size of %3 words!</source>
        <translation>驅動器回報的自動 DV 字組 %1 到 %2 超出其 %3 字組的 DV 大小!</translation>
    </message>
    <message id="62651">
        <source> Enable P5-01...</source>
        <translation> 設定 P5-01...</translation>
    </message>
    <message id="62652">
        <source>Inst : %1(%2) is not support.Please update firmware!</source>
        <translation>指令 : %1(%2) 不支援, 請更新韌體!</translation>
    </message>
    <message id="62653">
        <source>Not Found</source>
        <translation>找不到</translation>
    </message>
    <message id="62654">
        <source>Start...</source>
        <translation>開始...</translation>
    </message>
    <message id="62655">
        <source>Compile %1 POU...</source>
        <translation>編譯 %1 POU...</translation>
    </message>
    <message id="62656">
        <source>Compile Program POU...</source>
        <translation>編譯程式 POU...</translation>
    </message>
    <message id="62657">
        <source>Compile API...</source>
        <translation>編譯 API...</translation>
    </message>
    <message id="62658">
        <source>Compile DevicePOU...</source>
        <translation>編譯裝置 POU...</translation>
    </message>
    <message id="62659">
        <source>Program size is exceeded!</source>
        <translation>程式大小超出上限!</translation>
    </message>
    <message id="62660">
        <source>Finished.</source>
        <translation>完成.</translation>
    </message>
    <message id="62661">
        <source>Build stopped: %1</source>
        <translation>編譯中止: %1</translation>
    </message>
    <message id="62662">
        <source>Download Fail(P5_02)!</source>
        <translation>下載失敗(P5_02)!</translation>
    </message>
    <message id="62663">
        <source>No drive command set!</source>
        <translation>沒有驅動器命令集!</translation>
    </message>
    <message id="62664">
        <source>The image holds no program to write.</source>
        <translation>映像檔中沒有可寫入的程式.</translation>
    </message>
    <message id="62665">
        <source>The image holds no MH words to write.</source>
        <translation>映像檔中沒有可寫入的 MH 字組.</translation>
    </message>
    <message id="62666">
        <source>No parameter set to write.</source>
        <translation>沒有可寫入的參數組.</translation>
    </message>
    <message id="62667">
        <source>The parameters were not written (%1).</source>
        <translation>參數未寫入 (%1).</translation>
    </message>
    <message id="62668">
        <source>Parameters not written: %1</source>
        <translation>未寫入的參數: %1</translation>
    </message>
    <message id="62669">
        <source>The drive reports a negative DV length.</source>
        <translation>驅動器回報的 DV 長度為負值.</translation>
    </message>
    <message id="62670">
        <source>The drive reports a negative DH size.</source>
        <translation>驅動器回報的 DH 大小為負值.</translation>
    </message>
    <message id="62671">
        <source>The assembler holds no program.</source>
        <translation>組譯器中沒有程式.</translation>
    </message>
    <message id="62672">
        <source>No project to take the program from.</source>
        <translation>沒有可取得程式的專案.</translation>
    </message>
    <message id="62673">
        <source>No parameter set to save with the image.</source>
        <translation>沒有可與映像檔一起儲存的參數組.</translation>
    </message>
    <message id="62674">
        <source>No image to read.</source>
        <translation>沒有可讀取的映像檔.</translation>
    </message>
    <message id="62675">
        <source>The image has no "%1" stream.</source>
        <translation>映像檔中沒有 "%1" 資料流.</translation>
    </message>
    <message id="62676">
        <source>The image's "%1" stream is damaged.</source>
        <translation>映像檔的 "%1" 資料流已損壞.</translation>
    </message>
    <message id="62677">
        <source>No parameter set to load the image into.</source>
        <translation>沒有可載入映像檔的參數組.</translation>
    </message>
    <message id="62678">
        <source>The image's parameters are damaged.</source>
        <translation>映像檔的參數已損壞.</translation>
    </message>
    <message id="62679">
        <source>The image could not be written.</source>
        <translation>無法寫入映像檔.</translation>
    </message>
    <message id="62680">
        <source>The image's %1 is negative (%2).</source>
        <translation>映像檔的 %1 為負值 (%2).</translation>
    </message>
    <message id="62681">
        <source>The image's actual DV length %1 exceeds its DV section size %2.</source>
        <translation>映像檔的實際 DV 長度 %1 超出其 DV 分區大小 %2.</translation>
    </message>
    <message id="62682">
        <source>The image's auto-DV words %1 to %2 lie outside its DV section size %3.</source>
        <translation>映像檔的自動 DV 字組 %1 到 %2 超出其 DV 分區大小 %3.</translation>
    </message>
    <message id="62683">
        <source>The image holds %1 %2 words where its size says %3.</source>
        <translation>映像檔有 %1 個 %2 字組, 但其大小記載為 %3.</translation>
    </message>
    <message id="62684">
        <source>The image holds %1 MH words; it can hold 128 or none.</source>
        <translation>映像檔有 %1 個 MH 字組; 只能是 128 個或沒有.</translation>
    </message>
    <message id="62960">
        <source>The image's program words do not match its checksum (FCS %1, computed %2): the file was changed after it was written.</source>
        <translation>映像檔的程式字組與其檢查碼不符 (FCS %1, 計算值 %2): 檔案在寫入後已被更改.</translation>
    </message>
    <message id="62961">
        <source>The final checksum in the image's program does not match its DV words: the file was changed after it was written.</source>
        <translation>映像檔程式中的最終檢查碼與其 DV 字組不符: 檔案在寫入後已被更改.</translation>
    </message>
    <message id="62962">
        <source>The drive stopped answering during the image read, while %1.</source>
        <translation>讀取映像時驅動器停止回應, 於%1時.</translation>
    </message>
    <message id="62963">
        <source>reading the parameters</source>
        <translation>讀取參數</translation>
    </message>
    <message id="62964">
        <source>opening the hidden parameters</source>
        <translation>開啟隱藏參數</translation>
    </message>
    <message id="62965">
        <source>reading the section sizes</source>
        <translation>讀取分區大小</translation>
    </message>
    <message id="62966">
        <source>reading the %1 words</source>
        <translation>讀取 %1 字組</translation>
    </message>
    <message id="62967">
        <source>closing the hidden parameters</source>
        <translation>關閉隱藏參數</translation>
    </message>
    <message id="62968">
        <source>stopping the program</source>
        <translation>停止程式</translation>
    </message>
    <message id="62969">
        <source>The image is read from a stopped drive: reading it stops the PLC program (P5-01 0), and the program stays stopped afterwards. Stop the program and read the drive?</source>
        <translation>映像須從停止的驅動器讀取: 讀取會停止PLC程式 (P5-01 0), 之後程式保持停止. 確定停止程式並讀取驅動器嗎?</translation>
    </message>
    <message id="62970">
        <source>Nothing was read: the PLC program keeps running.</source>
        <translation>未讀取任何資料: PLC程式繼續執行.</translation>
    </message>
    <message id="62971">
        <source>The PLC program was stopped (P5-01 0).</source>
        <translation>PLC程式已停止 (P5-01 0).</translation>
    </message>
    <message id="62685">
        <source>Exceed the trigger setting size:4095!</source>
        <translation>超出觸發設定數量上限:4095!</translation>
    </message>
    <message id="62686">
        <source>Exceed the jump setting size:4095!</source>
        <translation>超出跳躍設定數量上限:4095!</translation>
    </message>
    <message id="62687">
        <source>Invalid file handle. Error is %1.[CAPI_Mgr::scanLibByType]</source>
        <translation>無效的檔案代碼. 錯誤碼 %1.[CAPI_Mgr::scanLibByType]</translation>
    </message>
    <message id="62688">
        <source>FindNextFile error. Error is %1.</source>
        <translation>讀取資料夾內容錯誤. 錯誤碼 %1.</translation>
    </message>
    <message id="62689">
        <source>Fail!</source>
        <translation>失敗!</translation>
    </message>
    <message id="62690">
        <source>Reading parameter from DUT...</source>
        <translation>從驅動器讀取參數...</translation>
    </message>
    <message id="62691">
        <source>Reading "%1" from DUT...</source>
        <translation>從驅動器讀取 "%1"...</translation>
    </message>
    <message id="62692">
        <source>Reading "Program" from project...</source>
        <translation>從專案讀取 "程式"...</translation>
    </message>
    <message id="62693">
        <source>Writing "%1"...</source>
        <translation>寫入 "%1"...</translation>
    </message>
    <message id="62694">
        <source>Writing "Parameter"...</source>
        <translation>寫入 "參數"...</translation>
    </message>
    <message id="62695">
        <source>Writing "Section size configuration"...</source>
        <translation>寫入 "分區大小設定"...</translation>
    </message>
    <message id="62696">
        <source>Writing "Program"...</source>
        <translation>寫入 "程式"...</translation>
    </message>
    <message id="62697">
        <source>Burning and verifying...</source>
        <translation>燒錄並驗證中...</translation>
    </message>
    <message id="62698">
        <source>Writing "Parameter"...FAIL!</source>
        <translation>寫入 "參數"...失敗!</translation>
    </message>
    <message id="62699">
        <source>Object version is not matched!</source>
        <translation>物件版本不符!</translation>
    </message>
    <message id="62800">
        <source>Read Exceeds MAX Data no. !</source>
        <translation>讀取超過最大資料數 !</translation>
    </message>
    <message id="62801">
        <source>Read CFG Exceeds MAX no. !</source>
        <translation>讀取 CFG 超過最大數 !</translation>
    </message>
    <message id="62802">
        <source> Comm port Sending Failed !</source>
        <translation> 通訊埠傳送失敗 !</translation>
    </message>
    <message id="62803">
        <source>Comm port read Error !</source>
        <translation>通訊埠讀取錯誤 !</translation>
    </message>
    <message id="62804">
        <source> Read_CFG_RTU Read Fail !</source>
        <translation> Read_CFG_RTU 讀取失敗 !</translation>
    </message>
    <message id="62805">
        <source>Read Data Length Error !</source>
        <translation>讀取資料長度錯誤 !</translation>
    </message>
    <message id="62806">
        <source>Read Data Length Error ! %1</source>
        <translation>讀取資料長度錯誤 ! %1</translation>
    </message>
    <message id="62807">
        <source>Cmd Parameter Err ! Not Supported !</source>
        <translation>命令參數錯誤 ! 不支援 !</translation>
    </message>
    <message id="62808">
        <source>Cmd Parameter Err ! Not Supported </source>
        <translation>命令參數錯誤 ! 不支援 </translation>
    </message>
    <message id="62809">
        <source>Data Length Error !</source>
        <translation>資料長度錯誤 !</translation>
    </message>
    <message id="62810">
        <source>Read_CFG_RTU error 5 !</source>
        <translation>Read_CFG_RTU 錯誤 5 !</translation>
    </message>
    <message id="62811">
        <source>Read_CFG_RTU Data Length error!</source>
        <translation>Read_CFG_RTU 資料長度錯誤!</translation>
    </message>
    <message id="62812">
        <source>Password Err ! Parameter is write Protected !</source>
        <translation>密碼錯誤 ! 參數已寫入保護 !</translation>
    </message>
    <message id="62813">
        <source>Download Err ! Not Supported !</source>
        <translation>下載錯誤 ! 不支援 !</translation>
    </message>
    <message id="62814">
        <source>Upload Err ! Not Supported !</source>
        <translation>上傳錯誤 ! 不支援 !</translation>
    </message>
    <message id="62815">
        <source>Upload Err ! Data Length Error !</source>
        <translation>上傳錯誤 ! 資料長度錯誤 !</translation>
    </message>
    <message id="62816">
        <source>Read Data no. Error !</source>
        <translation>讀取資料數錯誤 !</translation>
    </message>
    <message id="62817">
        <source>Read_CFG_RTU Data No error!</source>
        <translation>Read_CFG_RTU 資料數錯誤!</translation>
    </message>
    <message id="62818">
        <source>Read CRC Check Error !</source>
        <translation>讀取 CRC 檢查錯誤 !</translation>
    </message>
    <message id="62819">
        <source>Read_CFG_RTU CRC error!</source>
        <translation>Read_CFG_RTU CRC 錯誤!</translation>
    </message>
    <message id="62820">
        <source>Comm port no response !</source>
        <translation>通訊埠無回應 !</translation>
    </message>
    <message id="62821">
        <source>Read STX Error !</source>
        <translation>讀取 STX 錯誤 !</translation>
    </message>
    <message id="62822">
        <source>Read LRC Check Error !</source>
        <translation>讀取 LRC 檢查錯誤 !</translation>
    </message>
    <message id="62823">
        <source>Comm port Sending Error !</source>
        <translation>通訊埠傳送錯誤 !</translation>
    </message>
    <message id="62824">
        <source>dwReadLength == 0 !</source>
        <translation>讀取長度為 0 !</translation>
    </message>
    <message id="62825">
        <source>dwReadLength == 0</source>
        <translation>讀取長度為 0</translation>
    </message>
    <message id="62826">
        <source>Read Data number Error !</source>
        <translation>讀取資料數量錯誤 !</translation>
    </message>
    <message id="62827">
        <source>Com port already opened !</source>
        <translation>通訊埠已開啟 !</translation>
    </message>
    <message id="62828">
        <source>Com port open Failed !</source>
        <translation>通訊埠開啟失敗 !</translation>
    </message>
    <message id="62829">
        <source>DCB Set Error ! Code = %1</source>
        <translation>DCB 設定錯誤 ! 代碼 = %1</translation>
    </message>
    <message id="62830">
        <source>DCB Error !</source>
        <translation>DCB 錯誤 !</translation>
    </message>
    <message id="62831">
        <source>Auto Detection Baud/Protocol Failed !</source>
        <translation>自動偵測鮑率/通訊協定失敗 !</translation>
    </message>
    <message id="62832">
        <source>Block transfer needs RTU framing: not available in ASCII framing !</source>
        <translation>區塊傳輸需要 RTU 格式: ASCII 格式下無法使用 !</translation>
    </message>
    <message id="62833">
        <source>Nothing was written to the drive.</source>
        <translation>沒有任何資料寫入驅動器。</translation>
    </message>
    <message id="62834">
        <source>Written before the failure: %1.</source>
        <translation>失敗前已寫入: %1。</translation>
    </message>
    <message id="62835">
        <source>%1 %2 words at %3</source>
        <translation>%1 %2 字, 位址 %3</translation>
    </message>
    <message id="62836">
        <source>code</source>
        <translation>程式碼</translation>
    </message>
    <message id="62837">
        <source>%1 size</source>
        <translation>%1 大小</translation>
    </message>
    <message id="62838">
        <source>program length</source>
        <translation>程式長度</translation>
    </message>
    <message id="62839">
        <source>actual DV length</source>
        <translation>實際 DV 長度</translation>
    </message>
    <message id="62840">
        <source>actual auto-DV length</source>
        <translation>實際自動 DV 長度</translation>
    </message>
    <message id="62841">
        <source>auto-DV start</source>
        <translation>自動 DV 起始位址</translation>
    </message>
    <message id="62842">
        <source>table version</source>
        <translation>表格版本</translation>
    </message>
    <message id="62843">
        <source>program stopped</source>
        <translation>程式已停止</translation>
    </message>
    <message id="62844">
        <source>burn prepared</source>
        <translation>燒錄已準備</translation>
    </message>
    <message id="62845">
        <source>user program mode</source>
        <translation>使用者程式模式</translation>
    </message>
    <message id="62846">
        <source>debug mode on</source>
        <translation>除錯模式開啟</translation>
    </message>
    <message id="62847">
        <source>debug mode off</source>
        <translation>除錯模式關閉</translation>
    </message>
    <message id="62848">
        <source>Assign Used API Addr Error</source>
        <translation>配置已使用 API 位址錯誤</translation>
    </message>
    <message id="62849">
        <source>Add ST_Ext  Error</source>
        <translation>加入 ST_Ext 錯誤</translation>
    </message>
    <message id="62850">
        <source>Open %1 ...</source>
        <translation>開啟 %1 ...</translation>
    </message>
    <message id="62851">
        <source>Compile %1 ...</source>
        <translation>編譯 %1 ...</translation>
    </message>
    <message id="62852">
        <source>The project has no device to build.</source>
        <translation>專案沒有可編譯的裝置。</translation>
    </message>
    <message id="62853">
        <source>The project could not be opened.</source>
        <translation>無法開啟專案。</translation>
    </message>
    <message id="62854">
        <source>The report %1 could not be written: %2</source>
        <translation>無法寫入報告 %1: %2</translation>
    </message>
    <message id="62855">
        <source>Report: %1</source>
        <translation>報告: %1</translation>
    </message>
    <message id="62856">
        <source>FAIL</source>
        <translation>失敗</translation>
    </message>
    <message id="62857">
        <source>OK</source>
        <translation>成功</translation>
    </message>
    <message id="62858">
        <source>ReadTWXNET_Station!</source>
        <translation>讀取 TWXNET 站號錯誤!</translation>
    </message>
    <message id="62859">
        <source>SetTWXNET_Station!</source>
        <translation>設定 TWXNET 站號錯誤!</translation>
    </message>
    <message id="62860">
        <source>OffLine</source>
        <translation>離線</translation>
    </message>
    <message id="62861">
        <source>Unknow Device</source>
        <translation>未知裝置</translation>
    </message>
    <message id="62862">
        <source>%1Offline</source>
        <translation>%1離線</translation>
    </message>
    <message id="62863">
        <source>[%1]%2(New Device)</source>
        <translation>[%1]%2(新裝置)</translation>
    </message>
    <message id="62864">
        <source>[%1]%2(Offline)</source>
        <translation>[%1]%2(離線)</translation>
    </message>
    <message id="62865">
        <source>[%1]%2(New Device:%3)</source>
        <translation>[%1]%2(新裝置:%3)</translation>
    </message>
    <message id="62866">
        <source>Group %1 reports %2 parameters.</source>
        <translation>第 %1 組回報 %2 個參數。</translation>
    </message>
    <message id="62867">
        <source>ERROR compare: %1</source>
        <translation>比較錯誤: %1</translation>
    </message>
    <message id="62868">
        <source>[%1]%2 cannot be expanded: %3</source>
        <translation>[%1]%2 無法展開: %3</translation>
    </message>
    <message id="62869">
        <source>ERROR LAUNCH task %1: %2</source>
        <translation>LAUNCH 任務 %1 錯誤: %2</translation>
    </message>
    <message id="62870">
        <source>Error!!! fnDetectDepthForMergeLine-&gt;former_col</source>
        <translation>錯誤!!! 合併線找不到前一行</translation>
    </message>
    <message id="62871">
        <source>The library name &quot;%1&quot; %2.</source>
        <translation>程式庫名稱 &quot;%1&quot; %2。</translation>
    </message>
    <message id="62872">
        <source>is empty</source>
        <translation>是空的</translation>
    </message>
    <message id="62873">
        <source>holds a path separator</source>
        <translation>含有路徑分隔符號</translation>
    </message>
    <message id="62874">
        <source>holds &quot;..&quot;</source>
        <translation>含有 &quot;..&quot;</translation>
    </message>
    <message id="62875">
        <source>holds the character '%1', which a name may not hold</source>
        <translation>含有名稱不可含有的字元 '%1'</translation>
    </message>
    <message id="62876">
        <source>%1 Library: %2 saved!</source>
        <translation>%1 程式庫: %2 已儲存!</translation>
    </message>
    <message id="62877">
        <source>%1 Library %2 saved fail</source>
        <translation>%1 程式庫 %2 儲存失敗</translation>
    </message>
    <message id="62878">
        <source>The help folder of library %1 could not be made: %2</source>
        <translation>無法建立程式庫 %1 的說明資料夾: %2</translation>
    </message>
    <message id="62879">
        <source>The library %1 was not read completely from its file and is not written over it.</source>
        <translation>程式庫 %1 未能從檔案完整讀取, 因此不會覆寫該檔案。</translation>
    </message>
    <message id="62880">
        <source>The file %1 already exists.</source>
        <translation>檔案 %1 已存在。</translation>
    </message>
    <message id="62881">
        <source>The file %1 could not be renamed to %2.</source>
        <translation>無法將檔案 %1 重新命名為 %2。</translation>
    </message>
    <message id="62892">
        <source>Length limit:15</source>
        <translation>長度限制:15</translation>
    </message>
    <message id="62893">
        <source>Invalid character</source>
        <translation>無效的字元</translation>
    </message>
    <message id="62894">
        <source>Empty content</source>
        <translation>內容為空</translation>
    </message>
    <message id="62895">
        <source>Not allow__</source>
        <translation>不允許 __</translation>
    </message>
    <message id="62896">
        <source>Last character is not allow</source>
        <translation>最後一個字元不允許</translation>
    </message>
    <message id="62897">
        <source>ID match</source>
        <translation>ID 相符</translation>
    </message>
    <message id="62898">
        <source>ID is not match</source>
        <translation>ID 不相符</translation>
    </message>
    <message id="62899">
        <source>Open file error</source>
        <translation>開啟檔案錯誤</translation>
    </message>
    <message id="62900">
        <source>Allocate memory fail</source>
        <translation>配置記憶體失敗</translation>
    </message>
    <message id="62901">
        <source>The Content is error</source>
        <translation>內容錯誤</translation>
    </message>
    <message id="62902">
        <source>File format error</source>
        <translation>檔案格式錯誤</translation>
    </message>
    <message id="62903">
        <source>CRC error</source>
        <translation>CRC 錯誤</translation>
    </message>
    <message id="62904">
        <source>Version error</source>
        <translation>版本錯誤</translation>
    </message>
    <message id="62905">
        <source>Program size: %1(Words)</source>
        <translation>程式大小: %1(字)</translation>
    </message>
    <message id="62906">
        <source>%1 size: %2(Words)</source>
        <translation>%1 大小: %2(字)</translation>
    </message>
    <message id="62907">
        <source>%1 size: %2(x2 Words)</source>
        <translation>%1 大小: %2(x2 字)</translation>
    </message>
    <message id="62908">
        <source>Auto DV Addr: %1</source>
        <translation>自動 DV 位址: %1</translation>
    </message>
    <message id="62910">
        <source>%1 is not a folder</source>
        <translation>%1 不是資料夾</translation>
    </message>
    <message id="62911">
        <source>%1 is open to other users</source>
        <translation>%1 對其他使用者開放</translation>
    </message>
    <message id="62912">
        <source>%1 cannot be made</source>
        <translation>無法建立 %1</translation>
    </message>
    <message id="62913">
        <source>100(ms):T0~T%1,
10(ms) :T0~T%1</source>
        <translation>100(ms):T0~T%1,
10(ms) :T0~T%1</translation>
    </message>
    <message id="62914">
        <source>100(ms):T0~T%1,
10(ms) :T%2~T%3</source>
        <translation>100(ms):T0~T%1,
10(ms) :T%2~T%3</translation>
    </message>
    <message id="62915">
        <source>Upper Counter:CU0~CU%1,
Down Counter: CD0~CD%2</source>
        <translation>上數計數器:CU0~CU%1,
下數計數器: CD0~CD%2</translation>
    </message>
    <message id="62916">
        <source>Can't support the project file!</source>
        <translation>不支援此專案檔!</translation>
    </message>
    <message id="33844">
        <source>Search References (Middle Button)</source>
        <translation>搜尋引用(滑鼠中鍵)</translation>
    </message>
    <message id="63410">
        <source>The file is larger than %1 MB: it is not a variable file.</source>
        <translation>檔案大於 %1 MB：不是變數檔案。</translation>
    </message>
    <message id="63411">
        <source>%1 is not a file that can be read (a folder, a device or a pipe).</source>
        <translation>%1 不是可讀取的檔案（資料夾、裝置或管道）。</translation>
    </message>
    <message id="63412">
        <source>The comment is longer than %1 characters: the variable files cannot hold it.</source>
        <translation>註解長度超過 %1 個字元：變數檔案無法保存。</translation>
    </message>
    <message id="63413">
        <source>The comment holds a character that no text file holds (code %1): only tabs and line breaks may stand among its letters.</source>
        <translation>註解含有文字檔案無法保存的字元（代碼 %1）：只允許定位字元與換行。</translation>
    </message>
    <message id="63414">
        <source>There are more than %1 variables: none of them was taken.</source>
        <translation>變數超過 %1 個：一個也沒有加入。</translation>
    </message>
    <message id="63660">
        <source>(Words)</source>
        <translation>(字組)</translation>
    </message>
    <message id="63661">
        <source>(x2 Words)</source>
        <translation>(x2 字組)</translation>
    </message>
    <message id="63662">
        <source>P=(22K- DV-DH-628)(Words)</source>
        <translation>P=(22K- DV-DH-628)(字組)</translation>
    </message>
    <message id="63663">
        <source>MV+X+Y=1K(Words)</source>
        <translation>MV+X+Y=1K(字組)</translation>
    </message>
    <message id="63664">
        <source>T+CU+CD=1K(Words)</source>
        <translation>T+CU+CD=1K(字組)</translation>
    </message>
    <message id="63665">
        <source>MMM d yyyy</source>
        <translation>yyyy年M月d日</translation>
    </message>
    <message id="63666">
        <source>Write download image</source>
        <translation>產生下載映像</translation>
    </message>
    <message id="63667">
        <source>Command entry</source>
        <translation>命令輸入</translation>
    </message>
    <message id="63668">
        <source>Choose the folder</source>
        <translation>選擇資料夾</translation>
    </message>
    <message id="63669">
        <source>Help home page</source>
        <translation>說明首頁</translation>
    </message>
    <message id="63670">
        <source>Enable error catch</source>
        <translation>啟動錯誤捕抓</translation>
    </message>
    <message id="63671">
        <source>Download the project into the drive first, then write the download image again.</source>
        <translation>請先將專案下載到機器,再重新產生下載映像。</translation>
    </message>
    <message id="63700">
        <source>The image says it holds MH words, but its MH count is %1.</source>
        <translation>映像檔標示含有 MH 字組, 但其 MH 數量為 %1.</translation>
    </message>
    <message id="63701">
        <source>The image says it holds a program, but its program holds %1 words.</source>
        <translation>映像檔標示含有程式, 但其程式只有 %1 個字組.</translation>
    </message>
    <message id="63702">
        <source>The image's DV section (%1 words) and DH section (%2 words) exceed the drive's %3 data words.</source>
        <translation>映像檔的 DV 區 (%1 字組) 與 DH 區 (%2 字組) 超過驅動器的 %3 個資料字組.</translation>
    </message>
    <message id="63703">
        <source>The image's program of %1 words exceeds the drive's code area of %2 words.</source>
        <translation>映像檔的程式 (%1 字組) 超過驅動器 %2 字組的程式區.</translation>
    </message>
    <message id="63704">
        <source>The image holds no DH words to write.</source>
        <translation>映像檔中沒有可寫入的 DH 字組.</translation>
    </message>
    <message id="63705">
        <source>The image holds no parameters to write.</source>
        <translation>映像檔中沒有可寫入的參數.</translation>
    </message>
    <message id="63706">
        <source>The image's parameters are those of a %1 drive, not of the connected %2 drive.</source>
        <translation>映像檔的參數屬於 %1 驅動器, 而不是已連線的 %2 驅動器.</translation>
    </message>
    <message id="63707">
        <source>The servo of axis %1 is on: switch it off before the parameters are written.</source>
        <translation>軸 %1 的伺服為 ON: 請先將其關閉再寫入參數.</translation>
    </message>
    <message id="63750">
        <source>%1 is too wide for %2: type 0x and at most %3 hexadecimal digits.</source>
        <translation>%1 超出 %2 的寬度: 請輸入 0x 加最多 %3 位十六進位數字。</translation>
    </message>
    <message id="63751">
        <source>%1 is too wide for a register of %2 words: type 0x and at most %3 hexadecimal digits.</source>
        <translation>%1 超出 %2 字組暫存器的寬度: 請輸入 0x 加最多 %3 位十六進位數字。</translation>
    </message>
    <message id="63752">
        <source>%1 could not be set %2: %3</source>
        <translation>%1 無法設定為 %2: %3</translation>
    </message>
    <message id="63753">
        <source>The input %1 could not be forced %2: %3</source>
        <translation>輸入 %1 無法強制為 %2: %3</translation>
    </message>
    <message id="63754">
        <source>The input %1 could not be released: %2</source>
        <translation>輸入 %1 無法解除強制: %2</translation>
    </message>
    <message id="63755">
        <source>The forced inputs could not all be released: %1</source>
        <translation>無法解除所有強制輸入: %1</translation>
    </message>
    <message id="63776">
        <source>%1 was written into %2; the drive now holds %3.</source>
        <translation>%1 已寫入 %2; 驅動器中的值現在是 %3。</translation>
    </message>
    <message id="63800">
        <source>read-only</source>
        <translation>唯讀</translation>
    </message>
    <message id="64210">
        <source>The drive refused the check before the write (%1). Nothing was written.</source>
        <translation>機器拒絕了寫入前的檢查 (%1). 沒有寫入任何資料.</translation>
    </message>
    <message id="64211">
        <source>The drive stopped answering while the write was checked (%1). Nothing was written.</source>
        <translation>檢查寫入時機器停止回應 (%1). 沒有寫入任何資料.</translation>
    </message>
    <message id="64212">
        <source>The image's timer and counter sizes do not fit together (T %1, T+CU %2, T+CU+CD %3 words).</source>
        <translation>映像檔的計時器與計數器大小不相符 (T %1, T+CU %2, T+CU+CD %3 Words).</translation>
    </message>
    <message id="64213">
        <source>The image's %1 (%2) exceeds the drive's %3 timers and counters.</source>
        <translation>映像檔的 %1 (%2) 超過機器的 %3 個計時器與計數器.</translation>
    </message>
    <message id="64214">
        <source>The image's MV, X and Y sections (%1, %2 and %3 words) exceed the drive's %4 words.</source>
        <translation>映像檔的 MV、X 與 Y 區 (%1、%2 與 %3 Words) 超過機器的 %4 Words.</translation>
    </message>
    <message id="64215">
        <source>The image's DV section, DH section and program (%1, %2 and %3 words) exceed the drive's %4 data words.</source>
        <translation>映像檔的 DV 區、DH 區與程式 (%1、%2 與 %3 Words) 超過機器的 %4 個資料 Words.</translation>
    </message>
    <message id="64216">
        <source>The alarm of axis %1 was not reset (%2).</source>
        <translation>軸 %1 的警報未被清除 (%2).</translation>
    </message>
    <message id="64217">
        <source>The servo of axis %1 was not switched (%2).</source>
        <translation>軸 %1 的伺服未被切換 (%2).</translation>
    </message>
    <message id="64218">
        <source>The maximum scan time of task %1 was not reset (%2).</source>
        <translation>任務 %1 的最大掃描時間未被重設 (%2).</translation>
    </message>
    <message id="64219">
        <source>%1 was not toggled (%2).</source>
        <translation>%1 未被切換 (%2).</translation>
    </message>
    <message id="64290">
        <source>The port failed while the write was checked (%1). Nothing was written.</source>
        <translation>檢查寫入時通訊埠失效 (%1). 沒有寫入任何資料.</translation>
    </message>
    <message id="64291">
        <source>The port failed during the download: %1</source>
        <translation>下載途中通訊埠失效:%1</translation>
    </message>
    <message id="64292">
        <source>The port failed during the image read, while %1.</source>
        <translation>讀取映像時通訊埠失效, 於%1時.</translation>
    </message>
    <message id="64293">
        <source>The drive's hidden parameters may have been left open.</source>
        <translation>驅動器的隱藏參數可能仍未關閉.</translation>
    </message>
    <message id="63560">
        <source>the folder "%1" does not exist</source>
        <translation>資料夾 "%1" 不存在</translation>
    </message>
    <message id="63561">
        <source>"%1" is not a folder</source>
        <translation>"%1" 不是資料夾</translation>
    </message>
    <message id="63562">
        <source>its temporary file "%1" was removed before it replaced the file</source>
        <translation>其暫存檔 "%1" 在取代檔案之前已被刪除</translation>
    </message>
    <message id="63563">
        <source>Cannot save "%1": %2</source>
        <translation>無法儲存 "%1": %2</translation>
    </message>
    <message id="63564">
        <source>Cannot save: no file name</source>
        <translation>無法儲存: 沒有檔案名稱</translation>
    </message>
    <message id="63565">
        <source>No space left on device</source>
        <translation>裝置上沒有剩餘空間</translation>
    </message>
    <message id="63566">
        <source>File too large</source>
        <translation>檔案太大</translation>
    </message>
    <message id="63567">
        <source>The folder does not exist</source>
        <translation>資料夾不存在</translation>
    </message>
    <message id="63568">
        <source>Permission denied</source>
        <translation>權限不足</translation>
    </message>
    <message id="63569">
        <source>Read-only file system</source>
        <translation>唯讀檔案系統</translation>
    </message>
    <message id="63570">
        <source>The file could not be written</source>
        <translation>無法寫入檔案</translation>
    </message>
    <message id="63571">
        <source>Cannot read "%1": %2</source>
        <translation>無法讀取 "%1": %2</translation>
    </message>
    <message id="63572">
        <source>the file is too large (%1 MB; such a file holds at most %2 MB)</source>
        <translation>檔案太大（%1 MB；此類檔案最多 %2 MB）</translation>
    </message>
    <message id="63573">
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message id="63574">
        <source>General failure</source>
        <translation>一般性失敗</translation>
    </message>
    <message id="63575">
        <source>Out of memory</source>
        <translation>記憶體不足</translation>
    </message>
    <message id="63576">
        <source>Invalid operation on this element</source>
        <translation>對此元素的操作無效</translation>
    </message>
    <message id="63577">
        <source>The stream, storage or file does not exist</source>
        <translation>資料流、儲存區或檔案不存在</translation>
    </message>
    <message id="63578">
        <source>Access denied: the element is open for reading only</source>
        <translation>拒絕存取: 此元素以唯讀方式開啟</translation>
    </message>
    <message id="63579">
        <source>Read past the end of the data, or the data could not be read</source>
        <translation>讀取超出資料結尾，或無法讀取資料</translation>
    </message>
    <message id="63580">
        <source>An element of that name already exists</source>
        <translation>已存在同名的元素</translation>
    </message>
    <message id="63581">
        <source>Not a compound file, or the compound file is damaged</source>
        <translation>不是複合檔案，或複合檔案已損毀</translation>
    </message>
    <message id="63582">
        <source>Invalid element name (empty or longer than 31 characters)</source>
        <translation>元素名稱無效（空白或超過 31 個字元）</translation>
    </message>
    <message id="63583">
        <source>Invalid access mode</source>
        <translation>存取模式無效</translation>
    </message>
    <message id="63584">
        <source>The compound file is damaged</source>
        <translation>複合檔案已損毀</translation>
    </message>
    <message id="63585">
        <source>Error 0x%1</source>
        <translation>錯誤 0x%1</translation>
    </message>
    <message id="63586">
        <source>The compressed data are damaged</source>
        <translation>壓縮資料已損毀</translation>
    </message>
    <message id="63587">
        <source>The compressed data end early</source>
        <translation>壓縮資料提前結束</translation>
    </message>
    <message id="63588">
        <source>The file expands beyond %1 MB</source>
        <translation>檔案解壓縮後超過 %1 MB</translation>
    </message>
    <message id="63589">
        <source>Not enough memory to decompress the file</source>
        <translation>記憶體不足，無法解壓縮檔案</translation>
    </message>
    <message id="63590">
        <source>The compressed file is too large</source>
        <translation>壓縮檔案太大</translation>
    </message>
    <message id="63591">
        <source>A sector chain points past the end of the file</source>
        <translation>磁區鏈指向檔案結尾之後</translation>
    </message>
    <message id="63592">
        <source>Two chains of the compound file share a sector</source>
        <translation>複合檔案的兩條鏈共用一個磁區</translation>
    </message>
    <message id="63593">
        <source>A sector chain points outside the allocation table</source>
        <translation>磁區鏈指向配置表之外</translation>
    </message>
    <message id="63594">
        <source>A sector chain of the compound file is broken</source>
        <translation>複合檔案的磁區鏈已斷裂</translation>
    </message>
    <message id="63595">
        <source>The compound file header names an unknown sector size</source>
        <translation>複合檔案標頭指定了未知的磁區大小</translation>
    </message>
    <message id="63596">
        <source>The compound file header names an unknown mini sector layout</source>
        <translation>複合檔案標頭指定了未知的迷你磁區配置</translation>
    </message>
    <message id="63597">
        <source>The compound file is shorter than its header</source>
        <translation>複合檔案比其標頭還短</translation>
    </message>
    <message id="63598">
        <source>The compound file's allocation table is larger than the file</source>
        <translation>複合檔案的配置表比檔案還大</translation>
    </message>
    <message id="63599">
        <source>The compound file's allocation table is incomplete</source>
        <translation>複合檔案的配置表不完整</translation>
    </message>
    <message id="63600">
        <source>The compound file has no directory</source>
        <translation>複合檔案沒有目錄</translation>
    </message>
    <message id="63601">
        <source>Directory entry %1 has a damaged name</source>
        <translation>目錄項目 %1 的名稱已損毀</translation>
    </message>
    <message id="63602">
        <source>Directory entry %1 has a name longer than 31 characters</source>
        <translation>目錄項目 %1 的名稱超過 31 個字元</translation>
    </message>
    <message id="63603">
        <source>Directory entry %1 claims more bytes than the file holds</source>
        <translation>目錄項目 %1 宣告的位元組數超過檔案所含</translation>
    </message>
    <message id="63604">
        <source>The compound file's directory has no root entry</source>
        <translation>複合檔案的目錄沒有根項目</translation>
    </message>
    <message id="63605">
        <source>The compound file's storages nest deeper than %1 levels</source>
        <translation>複合檔案的儲存區巢狀超過 %1 層</translation>
    </message>
    <message id="63606">
        <source>A directory entry links outside the directory</source>
        <translation>目錄項目連結到目錄之外</translation>
    </message>
    <message id="63607">
        <source>The directory entries link in a circle or share an entry</source>
        <translation>目錄項目形成循環連結或共用同一項目</translation>
    </message>
    <message id="63608">
        <source>A storage of the compound file holds more than %1 elements</source>
        <translation>複合檔案的儲存區包含超過 %1 個元素</translation>
    </message>
    <message id="63609">
        <source>Directory entry %1 has an empty name</source>
        <translation>目錄項目 %1 的名稱為空白</translation>
    </message>
    <message id="63610">
        <source>The streams of the compound file claim more bytes than the file holds</source>
        <translation>複合檔案的資料流宣告的位元組數超過檔案所含</translation>
    </message>
    <message id="63611">
        <source>Directory entry %1 has an unknown kind</source>
        <translation>目錄項目 %1 的類型未知</translation>
    </message>
    <message id="63612">
        <source>A storage holds "%1" twice</source>
        <translation>儲存區包含兩個 "%1"</translation>
    </message>
    <message id="63613">
        <source>A mini sector chain points past the end of the mini stream</source>
        <translation>迷你磁區鏈指向迷你資料流結尾之後</translation>
    </message>
    <message id="63614">
        <source>Two streams of the compound file share a mini sector</source>
        <translation>複合檔案的兩個資料流共用一個迷你磁區</translation>
    </message>
    <message id="63615">
        <source>A stream ends past the end of the mini stream</source>
        <translation>資料流結束於迷你資料流結尾之後</translation>
    </message>
    <message id="63616">
        <source>Not a compound file</source>
        <translation>不是複合檔案</translation>
    </message>
    <message id="63617">
        <source>The compound file is larger than %1 MB</source>
        <translation>複合檔案大於 %1 MB</translation>
    </message>
    <message id="63618">
        <source>Not enough memory to read the compound file</source>
        <translation>記憶體不足，無法讀取複合檔案</translation>
    </message>
    <message id="63619">
        <source>A storage holds more than %1 elements</source>
        <translation>儲存區包含超過 %1 個元素</translation>
    </message>
    <message id="63620">
        <source>The storages nest deeper than %1 levels</source>
        <translation>儲存區巢狀超過 %1 層</translation>
    </message>
    <message id="63621">
        <source>The element name "%1" is empty or longer than 31 characters</source>
        <translation>元素名稱 "%1" 為空白或超過 31 個字元</translation>
    </message>
    <message id="63622">
        <source>An element name holds a zero character</source>
        <translation>元素名稱含有零字元</translation>
    </message>
    <message id="63623">
        <source>The compound file would be larger than %1 MB</source>
        <translation>複合檔案將大於 %1 MB</translation>
    </message>
    <message id="63624">
        <source>Not enough memory to write the compound file</source>
        <translation>記憶體不足，無法寫入複合檔案</translation>
    </message>
    <message id="64320">
        <source>Another program took COM%1 (%2). Movik is offline; the values shown are the last ones read, not current.</source>
        <translation>另一個程式取用了 COM%1 (%2)。Movik 已離線; 顯示的數值是最後讀到的, 不是目前的值。</translation>
    </message>
    <message id="64440">
        <source>The panel has stopped reading the drive (%1): its "%2" button resumes reading.</source>
        <translation>面板已停止讀取驅動器 (%1): 按面板的「%2」按鈕可繼續讀取。</translation>
    </message>
    <message id="64420">
        <source>Error! The drive could not be read to compare it with the project (%1).</source>
        <translation>錯誤! 無法讀取機器,未能與專案比對 (%1)。</translation>
    </message>
</context>
</TS>
